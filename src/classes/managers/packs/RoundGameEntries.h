#pragma once
#include <string>
#include <vector>

#include <pugixml.hpp>

// The game elements of one round of a pack file, read by position. Every lookup is
// bounds-checked, so a short or missing pack file gives "" and 0 instead of failing.
class RoundGameEntries {
public:
    // Reads every `game` descendant of round in document order (none for a null node). Times
    // form their own list, from the elements that carry `time`.
    void read(pugi::xml_node round);

    int size() const { return static_cast<int>(ids_.size()); }
    bool has(int index) const { return index >= 0 && index < size(); }
    std::string id(int index) const;
    int points(int index) const;
    int words(int index) const;
    // The index-th entry of the times list; 0 when the list is shorter.
    int time(int index) const;
    // A random index 0 .. size() - 1 as decimal text ("0" for an empty list).
    std::string randomIndex() const;

private:
    std::vector<std::string> ids_;
    std::vector<int> points_;
    std::vector<int> words_;
    std::vector<int> times_;
};
