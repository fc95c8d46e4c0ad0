// The configured video driver reaches SDL only when the environment names none.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "setup/su_display.h"
#include "tests/setup/su_fixture.h"

namespace {

struct DriverCase {
    const char* label;
    const char* environment;
    const char* configured;
    // SDL_VIDEODRIVER afterwards; null for unset.
    const char* expected;
};

void PrintTo(const DriverCase& c, std::ostream* out) {
    *out << c.label;
}

class VideoDriver : public ost_test::SetupFixture,
                    public ::testing::WithParamInterface<DriverCase> {};

TEST_P(VideoDriver, EnvironmentWinsOverTheSetting) {
    const DriverCase& c = GetParam();
    ost_test::ScopedEnv driver("SDL_VIDEODRIVER", c.environment);
    su_display.video_driver = c.configured;
    SU_ApplyVideoDriver();
    const char* now = SDL_getenv("SDL_VIDEODRIVER");
    if (c.expected == nullptr) {
        EXPECT_EQ(now, nullptr);
    } else {
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ(now, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoDriver,
    ::testing::Values(DriverCase{"UserEnvironmentWins", "x11", "wayland", "x11"},
                      DriverCase{"EmptyEnvironmentStillCountsAsSet", "", "wayland", ""},
                      DriverCase{"SettingFillsAnUnsetEnvironment", nullptr, "dummy", "dummy"},
                      DriverCase{"NoSettingLeavesItAlone", nullptr, "", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The first call decides: a driver that start-up itself put there does not count as the user's.
TEST_F(VideoDriver, LaterCallsReuseWhatTheFirstSaw) {
    ost_test::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    su_display.video_driver = "dummy";
    SU_ApplyVideoDriver();
    su_display.video_driver = "x11";
    SU_ApplyVideoDriver();
    EXPECT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "x11");
}

} // namespace
