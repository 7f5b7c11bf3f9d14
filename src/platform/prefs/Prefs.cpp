/*
 * Forwards each read and write straight to the one shared PrefStore and keeps no state of its own,
 * so a value set here can be read back at once, while saving it is left to whoever calls commit()
 * on that store.
 */
#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefStore.h"

namespace platform {

int32_t Prefs::getInt(std::string_view key) {
    return PrefStore::instance().getInt(key);
}
float Prefs::getFloat(std::string_view key) {
    return PrefStore::instance().getFloat(key);
}
std::string Prefs::getString(std::string_view key) {
    return PrefStore::instance().getString(key);
}
void Prefs::setInt(std::string_view key, int32_t value) {
    PrefStore::instance().setInt(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    PrefStore::instance().setFloat(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    PrefStore::instance().setString(key, value);
}
void Prefs::reserve(std::string_view key) {
    PrefStore::instance().reserve(key);
}

}  // namespace platform
