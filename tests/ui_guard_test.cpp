// Commands that fail end by themselves; the report goes to standard error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "app/store_error.h"
#include "app/ui/command_guard.h"
#include "tests/support/cerr_capture.h"
#include "tests/support/widgets.h"

namespace hobong {
namespace {

using ::testing::HasSubstr;

TEST(CommandGuard, ReportsAStoreErrorWithTheTraceOfWhereItWasRaised) {
    // Made outside the guarded call so its trace can be read here. Throwing it copies the object,
    // and the report has to contain that same trace.
    const StoreError error("SQLITE_BUSY", "database is locked");
    ASSERT_FALSE(error.trace().empty());
    test::CerrCapture cerr;
    run_guarded([&] { throw error; });
    EXPECT_THAT(cerr.text(), HasSubstr("hobong::StoreError"));
    EXPECT_THAT(cerr.text(), HasSubstr("SQLITE_BUSY: database is locked"));
    EXPECT_THAT(cerr.text(), HasSubstr(error.trace()));
}

TEST(CommandGuard, ReportsOtherExceptionsByTheirType) {
    test::CerrCapture cerr;
    run_guarded([] { throw std::overflow_error("pay step too large"); });
    // An int carries no message, so the report ends after the type's name. Both reports land in
    // the one capture.
    run_guarded([] { throw 42; });
    EXPECT_THAT(cerr.text(), HasSubstr("std::overflow_error: pay step too large"));
    EXPECT_THAT(cerr.text(), HasSubstr("hobong: int\n"));
}

TEST(CommandGuard, FailingCommandLeavesTheEventLoopRunning) {
    QPushButton button(QStringLiteral("go"));
    int runs = 0;
    connect_command(&button, &QPushButton::clicked, &button, [&] {
        // Counted before the throw, so the total shows how often the command was started, not how
        // often it finished.
        ++runs;
        throw std::runtime_error("failed");
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    test::CerrCapture cerr;
    test::click(&button);
    // The second click shows that the first exception neither broke the connection nor escaped
    // into Qt's event handling.
    test::click(&button);
    EXPECT_EQ(runs, 2);
    EXPECT_THAT(cerr.text(), HasSubstr("std::runtime_error: failed"));
}

}  // namespace
}  // namespace hobong
