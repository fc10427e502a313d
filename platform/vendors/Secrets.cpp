/*
 * Looks a secret up in three layers: values set in code, the environment, then a JSON settings
 * file. One function-local state serves all the static methods. The file is read lazily, by the
 * first Get that the other two layers leave unanswered, and its texts are then answered from a map
 * until SetFile or Reset drops the read flag. Resolve turns an authored placeholder into such a
 * lookup.
 */
#include "platform/vendors/Secrets.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/JsonDepth.h"
#include "platform/runtime/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct State {
    fs::path file;                              // from SetFile
    std::map<std::string, std::string> set;     // from Set
    bool fileRead = false;
    std::map<std::string, std::string> fromFile;
};
State& state() {
    static State s;
    return s;
}

// A relative value counts as unset, so the default path does not depend on the working directory.
fs::path absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path();
}

void readFile() {
    State& s = state();
    // Marked before the early returns, so a missing or malformed file is tried once and not again
    // on each Get.
    s.fileRead = true;
    s.fromFile.clear();
    auto path = Secrets::FilePath();
    if (!path) return;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return;
    std::ifstream in(*path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = ParseOutsideJson(ss.str());
    if (j.is_discarded() || !j.is_object()) {
        // The message names the file only: its text may hold secrets.
        Log::Error("[SECRETS] The settings file \"" + path->string() + "\" is not a JSON object of texts");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string()) s.fromFile[it.key()] = it->get<std::string>();
}
}  // namespace

std::optional<fs::path> Secrets::FilePath() {
    State& s = state();
    if (!s.file.empty()) return s.file;
    if (const char* f = std::getenv("GORVENNA_SECRETS_FILE"); f && *f) return fs::path(f);
    if (fs::path xdg = absoluteEnv("XDG_CONFIG_HOME"); !xdg.empty()) return xdg / "gorvenna" / "secrets.json";
    if (fs::path home = absoluteEnv("HOME"); !home.empty()) return home / ".config" / "gorvenna" / "secrets.json";
    return std::nullopt;
}

std::optional<std::string> Secrets::Get(const SecretName& name) {
    State& s = state();
    // A value set in code is returned even when it is empty; an empty environment variable or file
    // entry counts as absent.
    if (auto it = s.set.find(name.key); it != s.set.end()) return it->second;
    if (const char* v = std::getenv(name.env); v && *v) return std::string(v);
    if (!s.fileRead) readFile();
    if (auto it = s.fromFile.find(name.key); it != s.fromFile.end() && !it->second.empty()) return it->second;
    return std::nullopt;
}

std::optional<std::string> Secrets::Resolve(std::string_view authored) {
    if (!IsPlaceholder(authored)) return std::string(authored);
    // Drops the 8-character prefix and the closing bracket: "<secret:AdSdkKey>" has 17 characters,
    // so 17 - 9 = 8 remain, "AdSdkKey".
    std::string_view name = authored.substr(8, authored.size() - 9);
    for (const SecretName& known : {AdSdkKey, AttributionAppSecret})
        if (name == known.key) return Get(known);
    return std::nullopt;
}

bool Secrets::IsPlaceholder(std::string_view authored) {
    // More than 9 characters means a name of at least one; "<secret:>" has exactly 9 and stays
    // ordinary text.
    return authored.size() > 9 && authored.substr(0, 8) == "<secret:" && authored.back() == '>';
}

std::string Secrets::Placeholder(const SecretName& name) { return std::string("<secret:") + name.key + ">"; }

void Secrets::SetFile(const fs::path& file) {
    state().file = file;
    state().fileRead = false;
}

void Secrets::Set(const SecretName& name, std::string value) { state().set[name.key] = std::move(value); }

// The path given to SetFile is kept, so the next read goes to that same file.
void Secrets::Reset() {
    State& s = state();
    s.set.clear();
    s.fileRead = false;
    s.fromFile.clear();
}

}  // namespace engine
