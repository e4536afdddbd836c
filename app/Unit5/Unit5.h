// The dialog 程序专用分辨率: the programs of Vorlen.ini's [Programs] with their modes, one row each
// (program, mode, display). The mode of the selected row is chosen from its display's own mode list,
// so no mode the display does not offer can be entered; its display too when there are several.
// 添加… picks an .exe with the system's file-open dialog, 删除 (or Del) removes the selected row.
// 确定 writes the section and gives the watcher the new list; 取消 leaves everything as it was.
#pragma once

#include <string>
#include <vector>

#include "app/ProgramList.h"
#include "classlib/ComCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "platform/DisplayDevices.h"

class TForm5 : public TForm {
  public:
    explicit TForm5(TComponent *owner);
    ~TForm5() override;

    TListView *ListView1;
    TLabel *Label1;       // 显示模式：
    TComboBox *ComboBox1; // the selected row's mode
    TLabel *Label2;       // 显示器：
    TComboBox *ComboBox2; // the selected row's display (shown with more than one display)
    TButton *Button3;     // 添加…
    TButton *Button4;     // 删除
    TButton *Button1;     // 确定
    TButton *Button2;     // 取消

    // The list as the dialog holds it now, row by row.
    std::vector<TProgramMode> Rows;

    // Fills the list from Vorlen.ini as the program holds it and shows the dialog.
    void Open();
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Button4Click(TObject *Sender);
    void ListView1SelectItem(TObject *Sender);
    void ComboBox1Change(TObject *Sender);
    void ComboBox2Change(TObject *Sender);

  protected:
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;

  private:
    void ApplyLayout();
    void ShowRow(int row);
    // The editing controls for the selected row: its display, and its display's modes.
    void ShowSelected();
    int RowDisplay(int row) const; // the index in devices_ of the row's display, -1: not attached
    std::vector<plat::DisplayDevice> devices_;
    std::vector<plat::DisplayMode> modes_; // of the selected row's display, as ComboBox1 lists them
};

extern TForm5 *Form5;

// A mode as the dialog shows it: "1024 x 768，75 Hz，32 位" (fields left out are not shown).
std::wstring ProgramModeCaption(const cli::ModeArgument &mode);
