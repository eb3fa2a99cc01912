/*
 * Logs one info and one error line and checks that the capture keeps the levels apart; the error
 * count is compared with its earlier value, not zero.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesLinesByLevelAndCountsErrors) {
    LogCapture capture;
    int errorsBefore = engine::Log::ErrorCount();
    engine::Log::Info("hello");
    engine::Log::Error("bad thing happened");
    EXPECT_TRUE(capture.Has(LogLevel::Info, "hello"));
    EXPECT_FALSE(capture.Has(LogLevel::Error, "hello"));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "thing"));
    EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore + 1);
}
