/*
 * Holds the parsed document by shared pointer, so copies of a root share it.
 */
#include "tesmo/mobile/updates/XmlRoot.h"

XmlRoot::XmlRoot(pugi::xml_document document)
    : document_(std::make_shared<pugi::xml_document>(std::move(document))) {}

pugi::xml_node XmlRoot::node() const { return document_ ? document_->document_element() : pugi::xml_node(); }
