#include "engine/Crc32.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

// The saves and settings already written carry these checksums: the function must never drift.
TEST(Crc32Test, IsTheStandardCrc32) {
    EXPECT_EQ(Crc32(std::string_view("")), 0u);
    EXPECT_EQ(Crc32(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(std::string_view("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

} // namespace
} // namespace edgefall
