#include "EmbeddedModels.h"

#include <string_view>

const tubemodel::TModelSet& CarriedModels() {
    // The build checked the file; a fault here means a broken build, reported by the caller's handler.
    static const tubemodel::TModelSet models = [] {
        const auto bytes = EmbeddedModels();
        return tubemodel::ParseModels(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }();
    return models;
}
