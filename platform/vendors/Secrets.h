#pragma once
// Secrets of the build (the ad SDK key, the attribution signing secret) live outside the repository:
// in the environment or in a settings file, never in the assets, which hold placeholders such as
// "<secret:AdSdkKey>". Nothing here logs a secret's value; the log names only the secret and where it
// was looked for.
//
// Lookup order for a secret: a value set in code (tests, or the app's command line), its environment
// variable, then the settings file: the file set with SetFile (--secrets), else $GORVENNA_SECRETS_FILE,
// else $XDG_CONFIG_HOME/gorvenna/secrets.json, else $HOME/.config/gorvenna/secrets.json. The file is a
// JSON object of names to texts: {"AdSdkKey": "...", "AttributionAppSecret": "1,2,3,4,5"}.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SecretName {
    const char* key;  // the name in the settings file and in placeholders
    const char* env;  // the environment variable
};

class Secrets {
public:
    static constexpr SecretName AdSdkKey{"AdSdkKey", "GORVENNA_AD_SDK_KEY"};
    // The attribution signing secret: five decimal integers, "id,info1,info2,info3,info4".
    static constexpr SecretName AttributionAppSecret{"AttributionAppSecret", "GORVENNA_ATTRIBUTION_APP_SECRET"};

    static std::optional<std::string> Get(const SecretName& name);
    // An authored value: a placeholder gives its secret (absent when none is set or the name is
    // unknown); any other text is taken as it stands.
    static std::optional<std::string> Resolve(std::string_view authored);

    // "<secret:NAME>" names a secret; anything else is not a placeholder.
    static bool IsPlaceholder(std::string_view authored);
    static std::string Placeholder(const SecretName& name);

    // The settings file to read (an empty path goes back to the default lookup); read on the next Get.
    static void SetFile(const std::filesystem::path& file);
    static std::optional<std::filesystem::path> FilePath();
    // A value that wins over the environment and the file (tests; the app's command line).
    static void Set(const SecretName& name, std::string value);
    // Forgets values set in code and the cached file.
    static void Reset();
};

}  // namespace engine
