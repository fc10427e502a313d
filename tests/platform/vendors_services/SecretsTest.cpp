/*
 * Looks up secrets that come from code, the environment or a JSON file, and checks which source
 * wins, what a broken file logs and how placeholder texts are resolved. The sources are shared by
 * the process, so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/runtime/Log.h"
#include "platform/vendors/Secrets.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class SecretsTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time from sharing a file.
    fs::path file = fs::temp_directory_path() / ("gorvenna-secrets-" + std::to_string(::getpid()) + ".json");
    void SetUp() override {
        // A variable already set in the shell would win over the file and hide its values, so the
        // environment is cleared as well as the values set from code.
        Secrets::Reset();
        ::unsetenv(Secrets::AdSdkKey.env);
        Secrets::SetFile(file);
    }
    void TearDown() override {
        Secrets::Reset();
        Secrets::SetFile({});
        ::unsetenv(Secrets::AdSdkKey.env);
        fs::remove(file);
    }
    void write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the file is read again.
        std::ofstream(file) << text;
        Secrets::SetFile(file);  // read again
    }
};
}  // namespace

TEST_F(SecretsTest, CodeValueThenEnvironmentThenFile) {
    EXPECT_FALSE(Secrets::Get(Secrets::AdSdkKey));
    write(R"({"AdSdkKey": "from-file", "AttributionAppSecret": "1,2,3,4,5"})");
    EXPECT_EQ(Secrets::Get(Secrets::AdSdkKey), "from-file");
    EXPECT_EQ(Secrets::Get(Secrets::AttributionAppSecret), "1,2,3,4,5");
    ::setenv(Secrets::AdSdkKey.env, "from-env", 1);
    EXPECT_EQ(Secrets::Get(Secrets::AdSdkKey), "from-env");
    // The lower sources are still in place at each step, so each check proves precedence and not
    // just that a value was found.
    Secrets::Set(Secrets::AdSdkKey, "from-code");
    EXPECT_EQ(Secrets::Get(Secrets::AdSdkKey), "from-code");
}

TEST_F(SecretsTest, BrokenFileIsReportedWithoutItsText) {
    LogCapture log;
    // The text breaks off inside the value, where a parser's own message may quote what it has
    // read. The log must name the problem without that quote.
    write("{ \"AdSdkKey\": \"sekrit-value");
    EXPECT_FALSE(Secrets::Get(Secrets::AdSdkKey));
    EXPECT_TRUE(log.containsSubstring("[SECRETS]"));
    EXPECT_FALSE(log.containsSubstring("sekrit-value"));
}

TEST_F(SecretsTest, Placeholders) {
    EXPECT_EQ(Secrets::Placeholder(Secrets::AdSdkKey), "<secret:AdSdkKey>");
    EXPECT_TRUE(Secrets::IsPlaceholder("<secret:AdSdkKey>"));
    EXPECT_FALSE(Secrets::IsPlaceholder("<secret:>"));
    EXPECT_FALSE(Secrets::IsPlaceholder("abc"));

    EXPECT_FALSE(Secrets::Resolve("<secret:AdSdkKey>"));  // nothing set
    Secrets::Set(Secrets::AdSdkKey, "k");
    EXPECT_EQ(Secrets::Resolve("<secret:AdSdkKey>"), "k");
    // A placeholder with an unknown name gives nothing, while text that is not a placeholder comes
    // back unchanged.
    EXPECT_FALSE(Secrets::Resolve("<secret:Unknown>"));
    EXPECT_EQ(Secrets::Resolve("authored-in-a-private-build"), "authored-in-a-private-build");
}
