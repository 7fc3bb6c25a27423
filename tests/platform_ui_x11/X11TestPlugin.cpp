// X11TestPlugin.so: a plug-in on the VST layer with a small editor on the window layer's X11
// backend, for running editors the way a host does (vsthost scripts, the show and snapshot
// commands). Its one parameter shows how many X errors our requests caused. The editor is blue with a red square and a caption; a click on the square grows it
// to 300 x 160 and asks the host for the new size.
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/x11/X11Backend.h"
#include "platform/vst/VSTEditorForm.h"
#include "platform/vst/VSTModuleMain.h"

namespace {

class TSquare : public TCustomControl {
 public:
  explicit TSquare(TComponent* Owner) : TCustomControl(Owner) { SetColor(clRed); }

 protected:
  void Paint() override {
    Canvas().Brush() = TBrush{Color(), bsSolid};
    Canvas().FillRect(ClientRect());
  }
};

class TTestEditor : public TForm, public TVSTEditorForm {
 public:
  explicit TTestEditor(TVSTModule& Module) : TForm(nullptr), FModule(Module) {
    SetBorderStyle(bsNone);
    SetColor(0xCC6633);  // #3366CC
    SetBounds(0, 0, 240, 120);
    auto* square = new TSquare(this);
    square->SetParent(this);
    square->SetBounds(10, 10, 40, 40);
    square->OnClick = [this](TObject*) {
      SetBounds(0, 0, 300, 160);
      FModule.SizeWindow(300, 160);
    };
    auto* caption = new TLabel(this);
    caption->SetParent(this);
    caption->SetCaption("X11 test editor");
    caption->Font().SetColor(clWhite);
    caption->SetBounds(60, 20, 170, 24);
  }
  int Width() const override { return TForm::Width(); }
  int Height() const override { return TForm::Height(); }
  void ShowInParentWindow(void* ParentWindow) override { ShowEmbedded(reinterpret_cast<uintptr_t>(ParentWindow)); }
  void Idle() override { Application().ProcessMessages(); }

 private:
  TVSTModule& FModule;
};

class TX11TestPlugin : public TVSTModule {
 public:
  TX11TestPlugin() {
    InstallX11Backend();
    SetEffectName("X11TestPlugin");
    SetProductName("X11TestPlugin");
    SetUniqueID("bkX1");
    SetFlags(vst::effFlagsHasEditor | vst::effFlagsCanReplacing);
    SetEditorWidth(240);
    SetEditorHeight(120);
    SetEditorFormClass(EditorFormClassOf<TTestEditor>());
    // A script reads how many of our requests the server refused as this parameter's text.
    AddParameterProperty("XErrors").OnCustomParameterDisplay = [](int, std::string& Text) {
      Text = std::to_string(X11ErrorCount());
    };
  }
};

}  // namespace

BRISKLOW_VST_ENTRY(TX11TestPlugin);
