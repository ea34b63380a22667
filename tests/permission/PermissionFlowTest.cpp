// The permission flow of a connected phone as the host sees it: the texts sent to the phone app and
// the replies delivered back, in order, and what the permission window and its dialog do meanwhile.

#include <gmock/gmock.h>

#include <functional>

#include "module/Commands.h"
#include "module/Module.h"
#include "controls/GuideWindow.h"
#include "support/PermissionFixture.h"
#include "win/Window.h"

namespace tarvel::test {
namespace {

using namespace replies;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::u16string kPhone = u"R58N30ABCDE";

constexpr const char* kCheckAll =
    R"(REQUEST {"method":"check","permissionTypes":["ReadExternalStorage","WriteExternalStorage","ReadContact",)"
    R"("WriteContact","GetAccount","ReadCallLog","WriteCallLog","ReadMessage","SendMessage"]})";
constexpr const char* kRequestContacts =
    R"(REQUEST {"method":"request","permissionTypes":["ReadContact","WriteContact","GetAccount"]})";
constexpr const char* kRequestSms =
    R"(REQUEST {"method":"request","permissionTypes":["ReadMessage","SendMessage"]})";

class PermissionFlowTest : public PermissionFixture {
 protected:
  PermissionState RowStatus(PermissionType type) {
    const auto& rows = Permissions(kPhone).Rows();
    const auto row = rows.find(type);
    return row != rows.end() ? row->second.status : static_cast<PermissionState>(-9);
  }
};

TEST_F(PermissionFlowTest, EverythingGrantedAtOnceCountsTheDataWithoutADialog) {
  Connect(kPhone);
  EXPECT_THAT(Transcript(), ElementsAre(kCheckAll, "COUNT [0]"));
  const SentCommand check = host.SentNamed(command::kRequestAppPermissionAccess).at(0);
  EXPECT_EQ(check.wideText, kPhone);

  host.ClearSent();
  Reply(kPhone, kAllGranted);
  EXPECT_THAT(Transcript(), ElementsAre("COUNT [5,6,7,4,1,2,3]"));
  EXPECT_EQ(host.SentNamed(command::kDoQueryTypeCountAndSize).at(0).wideText, kPhone);
  EXPECT_FALSE(DialogShown(kPhone));
  EXPECT_TRUE(Permissions(kPhone).Rows().empty());
  EXPECT_FALSE(Permissions(kPhone).HasProceedCallback());

  // The callback fired once: a second all-granted reply counts nothing.
  host.ClearSent();
  Reply(kPhone, kAllGranted);
  EXPECT_THAT(Transcript(), IsEmpty());
}

TEST_F(PermissionFlowTest, RefusedGroupsAreRequestedOneByOneUntilAllAreGranted) {
  ConnectWindow& window = Connect(kPhone);
  host.ClearSent();
  Reply(kPhone, kContactsAndSmsRefused);
  EXPECT_THAT(Transcript(), ElementsAre(kRequestContacts));
  EXPECT_TRUE(DialogShown(kPhone));
  EXPECT_FALSE(win::IsWindowEnabled(window.Handle()));
  EXPECT_EQ(window.RequestingType(), Contact);
  EXPECT_THAT(Permissions(kPhone).PendingTypes(), ElementsAre(Sms));
  EXPECT_EQ(RowStatus(Photo), Granted);
  EXPECT_EQ(RowStatus(Contact), Requesting);
  EXPECT_EQ(RowStatus(Sms), Requesting);

  host.ClearSent();
  Reply(kPhone, kContactsGranted);
  EXPECT_THAT(Transcript(), ElementsAre(kRequestSms));
  EXPECT_EQ(window.RequestingType(), Sms);
  EXPECT_EQ(RowStatus(Contact), Granted);
  EXPECT_TRUE(DialogShown(kPhone));

  host.ClearSent();
  Reply(kPhone, kSmsGranted);
  EXPECT_THAT(Transcript(), ElementsAre("COUNT [5,6,7,4,1,2,3]"));
  EXPECT_EQ(window.RequestingType(), -1);
  EXPECT_FALSE(DialogShown(kPhone));
  EXPECT_TRUE(win::IsWindowEnabled(window.Handle()));
  EXPECT_TRUE(Permissions(kPhone).Rows().empty());
}

TEST_F(PermissionFlowTest, OnlyAHiddenMemberRefusedOpensTheDialogAndSendsNothing) {
  Connect(kPhone);
  host.ClearSent();
  Reply(kPhone,
        R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":1,)"
        R"("WriteContact":1,"GetAccount":0}})");
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_TRUE(DialogShown(kPhone));
  EXPECT_EQ(RowStatus(Photo), Granted);
  EXPECT_EQ(RowStatus(Contact), Granted);
  EXPECT_TRUE(Permissions(kPhone).PendingTypes().empty());
  EXPECT_EQ(Window(kPhone).RequestingType(), -1);
}

TEST_F(PermissionFlowTest, ASecondCheckWhileARequestIsInFlightQueuesBehindIt) {
  ConnectWindow& window = Connect(kPhone);
  host.ClearSent();
  Reply(kPhone, kContactsAndSmsRefused);
  Reply(kPhone, kContactsAndSmsRefused);
  // The contacts are queued a second time and requested again; nothing more goes out until the reply.
  EXPECT_THAT(Transcript(), ElementsAre(kRequestContacts));
  EXPECT_THAT(Permissions(kPhone).PendingTypes(), ElementsAre(Sms, Contact, Sms));

  host.ClearSent();
  Reply(kPhone, kContactsGranted);
  Reply(kPhone, kSmsGranted);
  Reply(kPhone, kContactsGranted);
  EXPECT_THAT(Transcript(), ElementsAre(kRequestSms, kRequestContacts, kRequestSms));
  EXPECT_EQ(window.RequestingType(), Sms);
  EXPECT_TRUE(DialogShown(kPhone));
}

TEST_F(PermissionFlowTest, ARequestLeftRefusedKeepsTheDialogWithRetryLinks) {
  ConnectWindow& window = Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  Reply(kPhone, R"({"method":"request","result":{"ReadContact":1,"WriteContact":0}})");
  host.ClearSent();
  Reply(kPhone, R"({"method":"request","result":{"ReadMessage":0}})");
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_EQ(window.RequestingType(), -1);
  EXPECT_TRUE(DialogShown(kPhone));
  EXPECT_EQ(RowStatus(Contact), Partial);
  EXPECT_EQ(RowStatus(Sms), Refused);
  AppPermissionWindow& permissions = Permissions(kPhone);
  EXPECT_EQ(permissions.RetryLink(Photo), nullptr);
  for (PermissionType type : {Contact, Sms}) {
    ASSERT_NE(permissions.RetryLink(type), nullptr);
    EXPECT_TRUE(win::IsWindowVisible(permissions.RetryLink(type)));
  }
  EXPECT_EQ(win::GetDlgCtrlID(permissions.RetryLink(Contact)), 5053);
  EXPECT_EQ(win::GetDlgCtrlID(permissions.RetryLink(Sms)), 5054);

  // The retry link requests its group at once; the queue and the request in flight stay as they are.
  host.ClearSent();
  ClickLink(permissions.RetryLink(Sms));
  EXPECT_THAT(Transcript(), ElementsAre(kRequestSms));
  EXPECT_EQ(window.RequestingType(), -1);

  // A granted retry hides its link; with everything granted the dialog closes.
  host.ClearSent();
  Reply(kPhone, kSmsGranted);
  EXPECT_FALSE(win::IsWindowVisible(permissions.RetryLink(Sms)));
  EXPECT_TRUE(DialogShown(kPhone));
  Reply(kPhone, kContactsGranted);
  EXPECT_THAT(Transcript(), ElementsAre("COUNT [5,6,7,4,1,2,3]"));
  EXPECT_FALSE(DialogShown(kPhone));
}

TEST_F(PermissionFlowTest, OkWhileARequestIsInFlightResetsTheWindowAndTheLateReplyFindsNoRows) {
  ConnectWindow& window = Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  host.ClearSent();
  ClickChild(Permissions(kPhone).OkButton());
  // "ok" lets the host go on with what is readable (photos and call logs) and closes the dialog.
  EXPECT_THAT(Transcript(), ElementsAre("COUNT [5,6,7,4,2]"));
  EXPECT_FALSE(DialogShown(kPhone));
  EXPECT_TRUE(win::IsWindowEnabled(window.Handle()));
  EXPECT_TRUE(Permissions(kPhone).Rows().empty());
  EXPECT_TRUE(Permissions(kPhone).PendingTypes().empty());
  EXPECT_EQ(window.RequestingType(), Contact);

  host.ClearSent();
  Reply(kPhone, kContactsGranted);
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_EQ(window.RequestingType(), -1);
  EXPECT_FALSE(DialogShown(kPhone));
}

TEST_F(PermissionFlowTest, ValuesOtherThanZeroAndOneArePendingAndCheckIsMatchedExactly) {
  ConnectWindow& window = Connect(kPhone);
  host.ClearSent();
  Reply(kPhone, R"({"method":"check","result":{"ReadCallLog":2,"WriteCallLog":1}})");
  EXPECT_THAT(
      Transcript(),
      ElementsAre(R"(REQUEST {"method":"request","permissionTypes":["ReadCallLog","WriteCallLog"]})"));
  EXPECT_EQ(Permissions(kPhone).Rows().at(CallLog).accesses.at(0).state, Pending);
  EXPECT_EQ(window.RequestingType(), CallLog);

  // "Check" is not "check": it is the reply to the request.
  host.ClearSent();
  Reply(kPhone, R"({"method":"Check","result":{"ReadCallLog":1,"WriteCallLog":1}})");
  EXPECT_THAT(Transcript(), ElementsAre("COUNT [2]"));
  EXPECT_FALSE(DialogShown(kPhone));
}

TEST_F(PermissionFlowTest, StatusRepliesCountOnlyWhileTheDialogIsShown) {
  Connect(kPhone);
  Reply(kPhone, R"({"method":"status","result":{"ReadContact":1,"WriteContact":1}})", true);
  EXPECT_TRUE(Permissions(kPhone).Rows().empty());

  Reply(kPhone, kContactsAndSmsRefused);
  host.ClearSent();
  Reply(kPhone, R"({"method":"check","result":{"ReadContact":1,"WriteContact":1}})", true);
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_EQ(RowStatus(Contact), Granted);
  EXPECT_EQ(Window(kPhone).RequestingType(), Contact);
  EXPECT_THAT(Permissions(kPhone).PendingTypes(), ElementsAre(Sms));
  EXPECT_EQ(Permissions(kPhone).RetryLink(Contact), nullptr);
}

TEST_F(PermissionFlowTest, TheSettingsLinkAndTheRecheck) {
  Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  host.ClearSent();
  ClickLink(Permissions(kPhone).SettingsLink());
  EXPECT_THAT(Transcript(), ElementsAre("JUMP"));
  EXPECT_EQ(host.SentNamed(command::kJumpToAppPermissionSetting).at(0).wideText, kPhone);

  // The link also opens the guide over the permission window; its "ok" re-checks the groups not
  // granted, as a status check, and closes the guide.
  GuideDialog& guide = Permissions(kPhone).Guide();
  ASSERT_TRUE(guide.IsShown());
  EXPECT_FALSE(win::IsWindowEnabled(Permissions(kPhone).Handle()));
  host.ClearSent();
  ClickChild(guide.Guide().OkButton().Handle());
  EXPECT_FALSE(guide.IsShown());
  EXPECT_TRUE(DialogShown(kPhone));
  EXPECT_THAT(
      Transcript(),
      ElementsAre(R"(STATUS {"method":"check","permissionTypes":["ReadContact","WriteContact","GetAccount",)"
                  R"("ReadMessage","SendMessage"]})"));
}

TEST_F(PermissionFlowTest, LoadChecksAnswerWithTheHostsCommandWhenSomethingIsReadable) {
  ConnectWindow& window = Connect(kPhone);
  host.ClearSent();
  LoadCheck(kPhone, 5);
  EXPECT_THAT(
      Transcript(),
      ElementsAre(
          R"(REQUEST {"method":"check","permissionTypes":["ReadContact","WriteContact","GetAccount"]})"));
  Reply(kPhone, R"({"method":"check","result":{"ReadContact":1,"WriteContact":1,"GetAccount":1}})");
  const auto replies = host.SentNamed("LOAD_REPLY");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].wideText, kPhone);
  EXPECT_EQ(replies[0].integer, 5);
  EXPECT_EQ(replies[0].window, window.Handle());
}

TEST_F(PermissionFlowTest, LoadCodeNineChecksNothingAndAnswersOnlyWhenAShownRowIsReadable) {
  Connect(kPhone);
  host.ClearSent();
  LoadCheck(kPhone, 9);
  EXPECT_THAT(Transcript(), ElementsAre(R"(REQUEST {"method":"check","permissionTypes":[]})"));
  host.ClearSent();
  Reply(kPhone, R"({"method":"check","result":{}})");
  EXPECT_THAT(Transcript(), IsEmpty());  // no row at all: nothing readable

  // With the dialog open on a readable photo row, the empty check lets the load go on.
  Reply(kPhone, kContactsAndSmsRefused);
  LoadCheck(kPhone, 9);
  host.ClearSent();
  Reply(kPhone, R"({"method":"check"})");
  EXPECT_THAT(Transcript(), ElementsAre("LOAD_REPLY 9"));
}

TEST_F(PermissionFlowTest, RepliesForUnknownDevicesAndConnectFailedReset) {
  ConnectWindow& window = Connect(kPhone);
  host.ClearSent();
  Reply(u"other", kContactsAndSmsRefused);
  LoadCheck(u"other", 5);
  EXPECT_THAT(Transcript(), IsEmpty());

  Reply(kPhone, kContactsAndSmsRefused);
  ASSERT_TRUE(DialogShown(kPhone));
  host.SwitchConnect(1, [&](CommandRequest& r) {
    r.statusCode = 0;  // ConnectFailed
    r.window = window.DeviceKey();
  });
  Pump();
  EXPECT_EQ(window.Section(), ConnectFailed);
  EXPECT_FALSE(DialogShown(kPhone));
  EXPECT_EQ(window.RequestingType(), -1);
  EXPECT_TRUE(win::IsWindowEnabled(window.Handle()));
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

// Replies the phone app does not send in that shape change nothing: each of them, were it applied,
// would request the next queued group.
TEST_F(PermissionFlowTest, MalformedRepliesChangeNothing) {
  ConnectWindow& window = Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  host.ClearSent();
  const std::string cases[] = {
      "not json",
      R"(["method","request"])",
      R"({"method":"request","result":[1]})",
      R"({"method":"request","result":{"ReadContact":"1"}})",
      R"({"method":"request","result":{"ReadContact":1.5}})",
      R"({"result":{"ReadContact":1}})",
      R"({"method":7,"result":{"ReadContact":1}})",
  };
  for (const std::string& text : cases) {
    Reply(kPhone, text);
    Reply(kPhone, text, true);
  }
  // A valid reply with a length of 0, and with a length that cuts it short.
  const std::string valid = kContactsGranted;
  for (std::int64_t length : {std::int64_t{0}, static_cast<std::int64_t>(valid.size()) - 2}) {
    CommandRequest r = FakeHost::NewRequest(command::kRequestAppPermissionAccess);
    r.wideText = kPhone.c_str();
    r.data = const_cast<char*>(valid.data());
    r.replyLength = length;
    host.Deliver(r);
    Pump();
  }
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_EQ(window.RequestingType(), Contact);
  EXPECT_THAT(Permissions(kPhone).PendingTypes(), ElementsAre(Sms));
  EXPECT_EQ(RowStatus(Contact), Requesting);
  EXPECT_TRUE(DialogShown(kPhone));
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

// The host's window teardown ends the panel while replies and a load check are still queued: they
// find no panel and do nothing.
TEST_F(PermissionFlowTest, TasksQueuedWhenThePanelEndsDoNothing) {
  Connect(kPhone);
  host.ClearSent();
  CommandRequest reply = FakeHost::NewRequest(command::kRequestAppPermissionAccess);
  const std::string text = kContactsAndSmsRefused;
  reply.wideText = kPhone.c_str();
  reply.data = const_cast<char*>(text.data());
  reply.replyLength = static_cast<std::int64_t>(text.size());
  host.Deliver(reply);
  CommandRequest load = FakeHost::NewRequest(command::kDoCheckTypePermissionForLoad);
  host.AcceptName("LOAD_REPLY");
  load.text = "LOAD_REPLY";
  load.wideText = kPhone.c_str();
  load.integer = 5;
  host.Deliver(load);
  frame.DestroyWindow();
  Pump();
  EXPECT_EQ(g_devicePanel, nullptr);
  EXPECT_THAT(Transcript(), IsEmpty());
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

// The reply text is zero-terminated and its length only bounds it: a host that counts the terminator,
// or gives any larger length, still moves the flow on to the next group.
TEST_F(PermissionFlowTest, ALengthThatCountsTheTerminatorOrMoreStillMovesTheFlowOn) {
  ConnectWindow& window = Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  host.ClearSent();
  const std::string contacts = kContactsGranted;
  Reply(kPhone, contacts, false, static_cast<std::int64_t>(contacts.size()) + 1);
  EXPECT_THAT(Transcript(), ElementsAre(kRequestSms));
  EXPECT_EQ(RowStatus(Contact), Granted);

  host.ClearSent();
  Reply(kPhone, kSmsGranted, false, std::int64_t{1} << 40);
  EXPECT_THAT(Transcript(), ElementsAre("COUNT [5,6,7,4,1,2,3]"));
  EXPECT_EQ(window.RequestingType(), -1);
  EXPECT_FALSE(DialogShown(kPhone));
}

// Any integer other than 0 and 1 is Pending, also one beyond the signed 64-bit range: the reply is
// applied, not dropped.
TEST_F(PermissionFlowTest, AnIntegerBeyondSixtyFourBitsIsPending) {
  ConnectWindow& window = Connect(kPhone);
  host.ClearSent();
  Reply(kPhone, R"({"method":"check","result":{"ReadCallLog":18446744073709551615,"WriteCallLog":1}})");
  EXPECT_THAT(
      Transcript(),
      ElementsAre(R"(REQUEST {"method":"request","permissionTypes":["ReadCallLog","WriteCallLog"]})"));
  EXPECT_EQ(Permissions(kPhone).Rows().at(CallLog).accesses.at(0).state, Pending);
  EXPECT_EQ(window.RequestingType(), CallLog);
  EXPECT_TRUE(DialogShown(kPhone));
}

// Only Read makes a group readable: a check that grants only the Write access of every group leaves
// nothing to count, though the "ok" still lets the flow go on.
TEST_F(PermissionFlowTest, OnlyReadMakesAGroupReadable) {
  Connect(kPhone);
  Reply(
      kPhone,
      R"({"method":"check","result":{"ReadExternalStorage":0,"WriteExternalStorage":1,"ReadContact":0,)"
      R"("WriteContact":1,"GetAccount":1,"ReadCallLog":0,"WriteCallLog":1,"ReadMessage":0,"SendMessage":1}})");
  EXPECT_TRUE(Permissions(kPhone).GetReadGrantedTypes().empty());
  EXPECT_EQ(RowStatus(Photo), Requesting);
  host.ClearSent();
  ClickChild(Permissions(kPhone).OkButton());
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_FALSE(DialogShown(kPhone));
}

// A group asked for again starts over: the accesses not granted return to Pending (the row to
// Requesting), so a refusal of the earlier round does not show while the new request runs.
TEST_F(PermissionFlowTest, AGroupRequestedAgainReturnsToPending) {
  Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  Reply(kPhone, R"({"method":"request","result":{"ReadContact":1,"WriteContact":0,"GetAccount":1}})");
  Reply(kPhone, R"({"method":"request","result":{"ReadMessage":0,"SendMessage":0}})");
  const auto& contact = Permissions(kPhone).Rows().at(Contact);
  ASSERT_EQ(contact.status, Partial);
  ASSERT_EQ(contact.accesses.at(1).state, Refused);

  Reply(kPhone, kContactsAndSmsRefused);
  const auto& again = Permissions(kPhone).Rows().at(Contact);
  EXPECT_EQ(again.status, Requesting);
  EXPECT_EQ(again.accesses.at(0).state, Pending);
  EXPECT_EQ(again.accesses.at(1).state, Pending);
  const auto& sms = Permissions(kPhone).Rows().at(Sms);
  EXPECT_EQ(sms.accesses.at(0).state, Pending);
  EXPECT_EQ(sms.accesses.at(1).state, Pending);
  EXPECT_EQ(RowStatus(Photo), Granted);
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

// A check that finds everything granted while the dialog is open (a load check while a request is in
// flight) leaves nothing to grant: the dialog closes as the all-granted path closes it, the window is
// reset and its owner enabled. The late reply of the request in flight then finds no rows; refusing,
// it completes nothing.
TEST_F(PermissionFlowTest, AnAllGrantedCheckWhileTheDialogIsOpenClosesIt) {
  ConnectWindow& window = Connect(kPhone);
  Reply(kPhone, kContactsAndSmsRefused);
  ASSERT_TRUE(DialogShown(kPhone));
  LoadCheck(kPhone, 8);
  host.ClearSent();
  Reply(kPhone, R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1}})");
  EXPECT_THAT(Transcript(), ElementsAre("LOAD_REPLY 8"));
  EXPECT_FALSE(DialogShown(kPhone));
  EXPECT_FALSE(win::IsWindowVisible(Window(kPhone).Permission().Dialog().Handle()));
  EXPECT_TRUE(win::IsWindowEnabled(window.Handle()));
  EXPECT_TRUE(Permissions(kPhone).Rows().empty());
  EXPECT_TRUE(Permissions(kPhone).PendingTypes().empty());
  EXPECT_EQ(window.RequestingType(), Contact);  // still in flight

  // A callback installed meanwhile is not fired by a refusal.
  bool proceeded = false;
  Permissions(kPhone).SetProceedCallback([&](std::int32_t) { proceeded = true; });
  host.ClearSent();
  Reply(kPhone, R"({"method":"request","result":{"ReadMessage":0,"SendMessage":0}})");
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_FALSE(proceeded);
  EXPECT_EQ(window.RequestingType(), -1);
  EXPECT_FALSE(DialogShown(kPhone));
}

// A request reply that refuses a group without a row (only a hidden member was missing) is no grant:
// the dialog stays open.
TEST_F(PermissionFlowTest, ARefusingRequestReplyNeverCompletesTheFlow) {
  Connect(kPhone);
  Reply(kPhone,
        R"({"method":"check","result":{"ReadExternalStorage":1,"WriteExternalStorage":1,"ReadContact":1,)"
        R"("WriteContact":1,"GetAccount":0}})");
  ASSERT_TRUE(DialogShown(kPhone));
  host.ClearSent();
  Reply(kPhone, R"({"method":"request","result":{"ReadMessage":0,"SendMessage":0}})");
  EXPECT_THAT(Transcript(), IsEmpty());
  EXPECT_TRUE(DialogShown(kPhone));
  EXPECT_TRUE(Permissions(kPhone).HasProceedCallback());
}

}  // namespace
}  // namespace tarvel::test

namespace tarvel::test {
namespace {

// The guide opened from the settings link closes when the permission dialog hides, whichever way it
// hides (closed from outside, as the window manager closes it, or ConnectFailed): no guide is left over
// the page, and nothing is checked.
class GuideWithThePermissionDialogTest : public PermissionFlowTest {
 protected:
  void OpenGuideThen(const std::function<void(ConnectWindow&)>& hide) {
    ConnectWindow& window = Connect(kPhone);
    Reply(kPhone, kContactsAndSmsRefused);
    ClickLink(Permissions(kPhone).SettingsLink());
    GuideDialog& guide = Permissions(kPhone).Guide();
    ASSERT_TRUE(guide.IsShown());
    hide(window);
    Pump();
    EXPECT_FALSE(DialogShown(kPhone));
    EXPECT_FALSE(guide.IsShown());
    EXPECT_FALSE(win::IsWindowVisible(guide.Dialog().Handle()));
    EXPECT_TRUE(win::IsWindowEnabled(Permissions(kPhone).Handle()));
    EXPECT_TRUE(win::IsWindowEnabled(window.Handle()));
    EXPECT_FALSE(static_cast<bool>(guide.Guide().okCallback));
  }
};

TEST_F(GuideWithThePermissionDialogTest, ClosedFromOutside) {
  OpenGuideThen([](ConnectWindow& window) {
    win::SendMessage(window.Permission().Dialog().Handle(), win::Msg::Close);
  });
}

TEST_F(GuideWithThePermissionDialogTest, ConnectFailed) {
  OpenGuideThen([this](ConnectWindow& window) {
    host.SwitchConnect(1, [&](CommandRequest& r) {
      r.statusCode = 0;
      r.window = window.DeviceKey();
    });
  });
}

}  // namespace
}  // namespace tarvel::test
