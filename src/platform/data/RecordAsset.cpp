/*
 * Keeps the list of asset types that are described by declared fields and gives each a loader that
 * reads a JSON file into a new asset. The loader looks its kind up again, checks the path, parses
 * the text and lets ValueReader fill the fields. Problems from any of these steps end up in one
 * error string and no asset is returned.
 */
#include "platform/data/RecordAsset.h"

#include "platform/data/JsonText.h"
#include "platform/data/Resources.h"
#include "platform/data/ValueReader.h"
#include "platform/system/Files.h"

#include <vector>

namespace platform {

namespace {
std::vector<RecordAssets::Kind>& Kinds() {
    // A local static exists from the first call on, which registration during static
    // initialization in other source files depends on.
    static std::vector<RecordAssets::Kind> kinds;
    return kinds;
}
}  // namespace

void RecordAssets::add(const Kind& kind) {
    for (Kind& k : Kinds())
        if (k.type == kind.type) return;
    Kinds().push_back(kind);
    AssetType* type = TypeRegistry::instance().findAssetType(kind.type->name);
    // A type the registry does not have yet stays findable as a kind but gets no loader, so it
    // must be registered first.
    if (!type) return;
    const AssetType* key = kind.type;
    // The lambda keeps the type's address, not the kind's, because the vector may move its kinds
    // as it grows.
    type->load = [key](std::string_view text, std::string& error) -> std::shared_ptr<Asset> {
        const Kind* k = find(*key);
        return k ? loadFile(*k, text, error) : nullptr;
    };
}

const RecordAssets::Kind* RecordAssets::find(const AssetType& type) {
    for (const Kind& k : Kinds())
        if (k.type == &type) return &k;
    return nullptr;
}

std::shared_ptr<Asset> RecordAssets::loadFile(const Kind& kind, std::string_view path, std::string& error) {
    if (std::string why = Resources::checkPath(path); !why.empty()) {
        error = why;
        return nullptr;
    }
    const std::string name = std::string(path) + ".json";
    auto text = Files::readText(Resources::instance().fileOf(path));
    if (!text) {
        error = "no file " + name + " in the assets";
        return nullptr;
    }
    Problems problems;
    std::shared_ptr<Asset> asset;
    if (auto node = ParseJsonText(*text, name, problems)) {
        ValueReader reader(name, *text, problems);
        if (!node->is_object()) {
            reader.problemAt("", "", "a " + kind.type->name + " file holds an object of its fields");
        } else {
            asset = kind.create();
            reader.readRecord(*kind.record, *node, kind.fields(*asset), {}, kind.type->name);
        }
    }
    // One problem is enough to drop an asset whose fields were partly read. Past this point the
    // asset is set, as a failed parse and a non-object both leave a problem.
    if (!problems.empty()) {
        error.clear();
        for (const Problem& p : problems)
            error += (error.empty() ? "" : "; ") + p.text();
        return nullptr;
    }
    asset->path = std::string(path);
    return asset;
}

}  // namespace platform
