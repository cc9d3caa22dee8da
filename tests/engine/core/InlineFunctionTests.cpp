// InlineFunction: small captures stay in place, large ones go to the heap, and either way the
// callable is called, moved and destroyed exactly once; empty sources make an empty function.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"

namespace {

using engine::InlineFunction;
using Callback = InlineFunction<void()>;

// A handle, a value and a pointer: the capture of a tween's completion in play (24 bytes),
// which std::function keeps on the heap.
struct HandleSized {
    std::uint32_t slot = 0, generation = 0;
    int at = 0;
    const int* counter = nullptr;
};

TEST(InlineFunctionTest, SmallCapturesStayInPlaceLargeOnesStillWork) {
    static_assert(Callback::FitsInline<HandleSized>());
    static_assert(!Callback::FitsInline<std::array<char, 128>>());

    // Both kinds: called, moved, and their captures released exactly once.
    auto token = std::make_shared<int>(0);
    {
        std::array<char, 128> big{};
        big[127] = 7;
        Callback small = [token, h = HandleSized{}] { ++*token; };
        Callback large = [token, big] { *token += big[127]; };
        EXPECT_EQ(token.use_count(), 3);
        small();
        large();
        EXPECT_EQ(*token, 8);

        Callback moved = std::move(small);
        Callback movedLarge = std::move(large);
        EXPECT_FALSE(small);  // NOLINT: moved-from is empty, as the list relies on
        EXPECT_FALSE(large);  // NOLINT
        EXPECT_EQ(token.use_count(), 3);
        moved();
        movedLarge();
        EXPECT_EQ(*token, 16);

        moved = nullptr;  // releases the capture at once
        EXPECT_EQ(token.use_count(), 2);
        moved = std::move(movedLarge);  // and moving over a held one releases the old one
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunctionTest, EmptySourcesMakeAnEmptyFunction) {
    EXPECT_FALSE(Callback());
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_FALSE(Callback(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(Callback(none));
    EXPECT_TRUE(Callback(std::function<void()>([] {})));
}

TEST(InlineFunctionTest, PassesArgumentsAndReturnsResults) {
    InlineFunction<std::string(const std::string&, int)> repeat =
        [](const std::string& s, int n) {
            std::string out;
            for (int i = 0; i < n; ++i) out += s;
            return out;
        };
    EXPECT_EQ(repeat("ab", 3), "ababab");
    auto owned = std::make_unique<int>(5);
    InlineFunction<int(int)> add = [p = std::move(owned)](int x) { return x + *p; };  // move-only
    EXPECT_EQ(add(2), 7);
}

}  // namespace
