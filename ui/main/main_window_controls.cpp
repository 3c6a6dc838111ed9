/*
 * Binds each control of the generated main-window form to a role-named pointer, so the rest of the
 * window code reaches controls by role instead of by the layout's object names.
 */
#include "ui/main/main_window_controls.h"

#include "ui_main_window.h"

namespace wayfrel {

// Stores pointers only and takes no ownership; the widgets stay owned by the form they were built
// into.
MainWindowControls::MainWindowControls(Ui::MainWindow& ui)
    : pointListEdit_(ui.Text1),
      outputEdit_(ui.Text2),
      documentHolder_(ui.RichTextBox1),
      loEdit_(ui.Text3),
      dxEdit_(ui.Text4),
      dyEdit_(ui.Text5),
      dzEdit_(ui.Text6),
      hEdit_(ui.Text7),
      bj54Option_(ui.Option1),
      xa80Option_(ui.Option2),
      wgs84Option_(ui.Option3),
      cgcs2000Option_(ui.Option4),
      listHeading_(ui.Label1),
      loLabel_(ui.Label2),
      dxNote_(ui.Label3),
      dyNote_(ui.Label4),
      dzNote_(ui.Label5),
      hLabel_(ui.Label6),
      generateButton_(ui.Command1),
      saveButton_(ui.Command2),
      endButton_(ui.Command3),
      calculatorButton_(ui.Command4) {}

}  // namespace wayfrel
