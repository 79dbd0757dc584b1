#pragma once
#include <memory>

#include <pugixml.hpp>

// The root element of a parsed XML file, keeping its document alive; empty when there is none.
// node() of an empty one is a null node, whose lookups give null nodes and empty texts, so a
// reader that meets no file reads nothing instead of failing. Nodes are valid only while an
// XmlRoot of their document is alive: keep the XmlRoot, not just a node of a temporary one.
class XmlRoot {
public:
    XmlRoot() = default;
    explicit XmlRoot(pugi::xml_document document);

    explicit operator bool() const { return document_ != nullptr; }
    pugi::xml_node node() const;
    const pugi::xml_document* document() const { return document_.get(); }

private:
    std::shared_ptr<const pugi::xml_document> document_;
};
