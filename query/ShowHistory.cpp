/*
 * Keeps a capped list of shown designators around a current position: Shown cuts off the entries
 * after it and appends, while Back and Forward only move the position.
 */
#include "ShowHistory.h"

namespace query {

void TShowHistory::Shown(const std::string& designator) {
    if (!Entries.empty() && Entries[Position] == designator) return;
    if (!Entries.empty()) Entries.resize(Position + 1);
    Entries.push_back(designator);
    // Erasing the oldest shifts every index down by one, so the position is reset from the size
    // afterwards: a 501st entry leaves 500 entries and the position at 499.
    if (Entries.size() > MaxEntries) Entries.erase(Entries.begin());
    Position = Entries.size() - 1;
}

std::optional<std::string> TShowHistory::Back() {
    if (!CanGoBack()) return std::nullopt;
    return Entries[--Position];
}

std::optional<std::string> TShowHistory::Forward() {
    if (!CanGoForward()) return std::nullopt;
    return Entries[++Position];
}

std::optional<std::string> TShowHistory::Current() const {
    if (Entries.empty()) return std::nullopt;
    return Entries[Position];
}

} // namespace query
