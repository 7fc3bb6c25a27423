// The screen press watch on the headless backend: it hears every press, in our windows (before the
// window does) and on other programs' windows, with the screen position; not releases; nothing once
// stopped, or where the screen cannot be watched.
#include "platform/ui/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

class TPressLog : public TCustomControl {
 public:
  TPressLog(TComponent* AOwner, std::vector<std::string>& Log) : TCustomControl(AOwner), FLog(Log) {}
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    FLog.push_back("control " + std::to_string(X) + "," + std::to_string(Y));
  }

 private:
  std::vector<std::string>& FLog;
};

class ScreenPressWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    Application().OnException = [this](TObject*, const std::exception& E) { Log.push_back(E.what()); };
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(100, 50, 200, 100);
    auto* control = new TPressLog(Form.get(), Log);
    control->SetParent(Form.get());
    control->SetBounds(0, 0, 200, 100);
    Form->Show();
  }
  void TearDown() override {
    H->SetScreenPressWatch(nullptr);
    Application().OnException = nullptr;
  }
  void Watch() {
    ASSERT_TRUE(H->SetScreenPressWatch(
        [this](TPoint P) { Log.push_back("watch " + std::to_string(P.X) + "," + std::to_string(P.Y)); }));
  }

  THeadlessBackend* H = nullptr;
  std::unique_ptr<TForm> Form;
  std::vector<std::string> Log;
};

TEST_F(ScreenPressWatch, HearsEveryPressFirstAndStopsWhenEmptied) {
  ASSERT_NO_FATAL_FAILURE(Watch());
  H->Click(*Form, 10, 20, mbRight);
  H->PressElsewhere(Point(900, 700));
  TPoint cursor;
  ASSERT_TRUE(H->GetCursorPos(cursor));
  EXPECT_EQ(cursor, Point(900, 700));
  EXPECT_EQ(Log, (std::vector<std::string>{"watch 110,70", "control 10,20", "watch 900,700"}));

  Log.clear();
  EXPECT_TRUE(H->SetScreenPressWatch(nullptr));
  EXPECT_FALSE(H->ScreenPressWatched());
  H->Click(*Form, 10, 20);
  H->PressElsewhere(Point(900, 700));
  EXPECT_EQ(Log, (std::vector<std::string>{"control 10,20"}));
}

// The watch of an overlay closes it on a press: the window pressed may be gone before its press.
TEST_F(ScreenPressWatch, AWatchMayCloseTheWindowPressedOrStopItselfOrFail) {
  H->SetScreenPressWatch([this](TPoint) {
    Form.reset();
    H->SetScreenPressWatch(nullptr);
  });
  H->MouseDown(*Form, mbLeft, 10, 20);
  EXPECT_FALSE(Form);
  EXPECT_FALSE(H->ScreenPressWatched());
  EXPECT_TRUE(Log.empty());

  H->SetScreenPressWatch([](TPoint) { throw std::runtime_error("watch failed"); });
  EXPECT_NO_THROW(H->PressElsewhere(Point(5, 5)));
  EXPECT_EQ(Log, (std::vector<std::string>{"watch failed"}));
}

TEST_F(ScreenPressWatch, AScreenThatCannotBeWatchedAnswersFalseAndTellsNothing) {
  H->SetScreenPressWatchAvailable(false);
  EXPECT_FALSE(H->SetScreenPressWatch([this](TPoint) { Log.push_back("watch"); }));
  H->PressElsewhere(Point(5, 5));
  H->Click(*Form, 10, 20);
  EXPECT_EQ(Log, (std::vector<std::string>{"control 10,20"}));
}

}  // namespace
