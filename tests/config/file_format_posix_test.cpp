// Reals in the settings files under a locale whose decimal point is a comma, built with the
// Linux locale tools.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace {

using ost_test::WrittenValue;

// A locale whose decimal point is a comma, built from the system's locale sources when they are
// there.
class CommaLocale {
  public:
    explicit CommaLocale(const ost_test::TempDir& dir) : path_(dir.File("locales")) {
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + path_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(("mkdir -p " + path_ + " && " + command).c_str()) != 0) {
            return;
        }
        setenv("LOCPATH", path_.c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

  private:
    std::string path_;
    bool active_ = false;
};

class CommaLocaleTest : public ost_test::ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        CFG_BindVariable("mouse_acceleration", &mouse_acceleration_);
    }

    float mouse_acceleration_ = 2.0f;
};

TEST_F(CommaLocaleTest, RealsReadAndWriteUnderACommaLocale) {
    CommaLocale locale(dir_);
    if (!locale.active()) {
        GTEST_SKIP() << "cannot build a de_DE locale here (localedef or its sources missing)";
    }
    for (const char* text : {"0.650000", "0,650000"}) {
        CFG_SetFromText("mouse_acceleration", text);
        EXPECT_FLOAT_EQ(mouse_acceleration_, 0.65f) << text;
    }
    EXPECT_EQ(WrittenValue(CFG_SaveText(ConfigFileId::EXTENDED), "mouse_acceleration"), "0,650000");
}

} // namespace
