/*
 * Checks the handshake in which the module announces its commands to the host: which records it
 * sends, when its callback becomes usable, and what happens if the host throws. The fake host logs
 * each record sent to it and can run a hook for a given name, which lets a test look at the state
 * in the middle of registration.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "module/Commands.h"
#include "module/Module.h"
#include "support/FakeHost.h"
#include "support/HostVocabulary.h"

namespace tarvel {
namespace {

using test::FakeHost;

const std::vector<std::string> kNames(test::kRegisteredNames.begin(), test::kRegisteredNames.end());

TEST(Registration, TwentyRecordsInOrderWithKindOneAndTheRegistrationValue) {
  FakeHost host;
  // Set before Register, which copies the value into every record and into the module's global.
  host.Context().registrationValue = 0x1234ABCD;
  host.Register();

  EXPECT_EQ(host.SentNames(), kNames);
  for (const test::SentCommand& record : host.Sent()) {
    EXPECT_EQ(record.kind, 1) << record.name;
    EXPECT_EQ(record.registrationValue, 0x1234ABCD) << record.name;
    // Nothing else in a registration record carries meaning: it stays zero.
    EXPECT_FALSE(record.text.has_value());
    EXPECT_FALSE(record.wideText.has_value());
    EXPECT_EQ(record.integer, 0);
    EXPECT_EQ(record.pointer, nullptr);
    EXPECT_EQ(record.data, nullptr);
    EXPECT_EQ(record.window, nullptr);
    EXPECT_TRUE(record.reservedZero);
  }
  EXPECT_EQ(g_context, &host.Context());
  EXPECT_EQ(imageTable, &host.Images());
  EXPECT_EQ(registrationValue, 0x1234ABCD);
}

TEST(Registration, TheCallbackIsInstalledBeforeTheFirstRegistration) {
  FakeHost host;
  CommandFunction callbackAtFirstRecord = nullptr;
  std::size_t sentBeforeCallback = 0;
  // Hooks the first name to be registered. The log already holds the record being handled, so a
  // count of 1 below proves that no other record came before it.
  host.OnSend(command::kChangeSize, [&](CommandRequest&) {
    callbackAtFirstRecord = host.Context().commandCallback;
    sentBeforeCallback = host.Sent().size();
    // The host may call back during registration.
    host.Deliver(command::kShowWindow);
  });
  host.Register();

  EXPECT_EQ(sentBeforeCallback, 1u);
  EXPECT_EQ(callbackAtFirstRecord, &OnHostCommand);
  // The show command was served at once: it asked for the DPI scale between two registrations.
  ASSERT_GE(host.Sent().size(), 2u);
  EXPECT_EQ(host.Sent()[1].name, command::kGetDpiScalePercent);
  // This one is the registration record of the name; the command delivered to the module is not
  // something the module sent.
  EXPECT_EQ(host.CountSent(command::kShowWindow), 1u);
}

TEST(Registration, AFailureInsideRegistrationDoesNotReachTheHost) {
  FakeHost host;
  // The exception starts in the host's send function and passes through the module's registration
  // code, which must stop it. The callback installed earlier stays in place.
  host.OnSend(command::kBindingButton, [](CommandRequest&) { throw std::runtime_error("host failure"); });
  EXPECT_NO_THROW(host.Register());
  EXPECT_EQ(host.Context().commandCallback, &OnHostCommand);
}

}  // namespace
}  // namespace tarvel
