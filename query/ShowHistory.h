#pragma once
// The tubes shown this session, in the order they were shown, for Back and Forward. Whatever
// showed a tube (the list, a substitute, a search result, the basing link) reports it here.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace query {

class TShowHistory {
public:
    // A tube was shown. The tube already current adds nothing (so showing the one Back or
    // Forward chose keeps the way forward); any other drops the entries after the current one.
    void Shown(const std::string& designator);

    bool CanGoBack() const { return Position > 0; }
    bool CanGoForward() const { return Position + 1 < Entries.size(); }
    // Steps back or forward and returns the tube to show there; nothing at either end.
    std::optional<std::string> Back();
    std::optional<std::string> Forward();
    // The tube last shown or stepped to; nothing before the first.
    std::optional<std::string> Current() const;

    // The oldest entries go first beyond this many.
    static constexpr std::size_t MaxEntries = 500;

private:
    std::vector<std::string> Entries;
    std::size_t Position = 0; // index of the current entry; 0 when empty
};

} // namespace query
