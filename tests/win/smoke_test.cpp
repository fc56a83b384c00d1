/*
 * Creates and destroys one hidden popup to prove windows work here.
 */
#include <windows.h>
#include <gtest/gtest.h>
TEST(Smoke, Window) { HWND h = CreateWindowA("STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); EXPECT_NE(h, nullptr); DestroyWindow(h); }
