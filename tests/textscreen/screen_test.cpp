#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/screen_harness.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"

namespace {

using ost_test::ReadAllKeys;
using ost_test::ScreenTest;

class ScreenInput : public ScreenTest {};

TEST_F(ScreenInput, SmokeLettersAndQuit) {
    ost_test::PushKey(SDL_SCANCODE_A);
    ost_test::PushQuit();
    EXPECT_EQ(ReadAllKeys(), (std::vector<int>{'a', TSK_ESCAPE}));
}

} // namespace
