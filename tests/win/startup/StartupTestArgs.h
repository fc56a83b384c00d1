#pragma once
#include <cstddef>
#include <string>

enum : std::size_t { ArgDinglets = 0, ArgFixtureDir = 1, ArgLinkFixture = 2, ArgScratchDrive = 3 };
// The test binary's argument at index, or empty text when it was not given.
std::string StartupTestArg(std::size_t index);
