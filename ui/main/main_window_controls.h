#pragma once

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class MainWindow;
}

namespace wayfrel {

class TextHolder;

// main_window.ui's controls by role. The layout keeps the object names it was
// drawn with (window tests find controls by them); C++ uses the roles:
//
//   Text1        pointListEdit     the point list
//   Text2        outputEdit        the output box: the document, a report or the start text
//   RichTextBox1 documentHolder    a document too long for the output box
//   Text3        loEdit            Lo, the central meridian
//   Text4        dxEdit            dx
//   Text5        dyEdit            dy
//   Text6        dzEdit            dz
//   Text7        hEdit             H, the mean height
//   Option1      bj54Option        BJ-54坐标
//   Option2      xa80Option        XA-80坐标
//   Option3      wgs84Option       WGS-84坐标
//   Option4      cgcs2000Option    CGCS2000
//   Label1       listHeading       编号 X Y, or 编号 B L for WGS-84
//   Label2       loLabel           beside Lo
//   Label3-5     dxNote … dzNote   参数和GPS一致 beside dx, dy, dz
//   Label6       hLabel            beside H
//   Command1     generateButton    生成GPX文件
//   Command2     saveButton        保存GPX文件
//   Command3     endButton         结    束
//   Command4     calculatorButton  计算程序
class MainWindowControls {
  public:
    explicit MainWindowControls(Ui::MainWindow& ui);

    QPlainTextEdit* pointListEdit() const { return pointListEdit_; }
    QPlainTextEdit* outputEdit() const { return outputEdit_; }
    TextHolder* documentHolder() const { return documentHolder_; }
    QLineEdit* loEdit() const { return loEdit_; }
    QLineEdit* dxEdit() const { return dxEdit_; }
    QLineEdit* dyEdit() const { return dyEdit_; }
    QLineEdit* dzEdit() const { return dzEdit_; }
    QLineEdit* hEdit() const { return hEdit_; }
    QRadioButton* bj54Option() const { return bj54Option_; }
    QRadioButton* xa80Option() const { return xa80Option_; }
    QRadioButton* wgs84Option() const { return wgs84Option_; }
    QRadioButton* cgcs2000Option() const { return cgcs2000Option_; }
    QLabel* listHeading() const { return listHeading_; }
    QLabel* loLabel() const { return loLabel_; }
    QLabel* dxNote() const { return dxNote_; }
    QLabel* dyNote() const { return dyNote_; }
    QLabel* dzNote() const { return dzNote_; }
    QLabel* hLabel() const { return hLabel_; }
    QPushButton* generateButton() const { return generateButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* endButton() const { return endButton_; }
    QPushButton* calculatorButton() const { return calculatorButton_; }

  private:
    QPlainTextEdit* pointListEdit_;
    QPlainTextEdit* outputEdit_;
    TextHolder* documentHolder_;
    QLineEdit* loEdit_;
    QLineEdit* dxEdit_;
    QLineEdit* dyEdit_;
    QLineEdit* dzEdit_;
    QLineEdit* hEdit_;
    QRadioButton* bj54Option_;
    QRadioButton* xa80Option_;
    QRadioButton* wgs84Option_;
    QRadioButton* cgcs2000Option_;
    QLabel* listHeading_;
    QLabel* loLabel_;
    QLabel* dxNote_;
    QLabel* dyNote_;
    QLabel* dzNote_;
    QLabel* hLabel_;
    QPushButton* generateButton_;
    QPushButton* saveButton_;
    QPushButton* endButton_;
    QPushButton* calculatorButton_;
};

}  // namespace wayfrel
