#pragma once

#include <QWidget>

class DocHelper;
class Icon;
class OptByteManager;
class QFormLayout;
class QLabel;
class QListWidget;
class QSpinBox;
class RowRebuilder;

// One option-byte row: a number in a spin box, or a set of flags named in a
// label and chosen in a dialog.
class OptionByteWidget : public QWidget
{
    Q_OBJECT
public:
    OptionByteWidget(const QString& name, int value, QWidget* parent = nullptr);
    ~OptionByteWidget() override;

    QLabel* titleLabel() const { return m_title; }
    // Null unless the row edits a number.
    QSpinBox* spinBox() const { return m_spinBox; }
    // Null unless the row edits flags.
    QLabel* flagsLabel() const { return m_flags; }
    Icon* flagsIcon() const { return m_flagsIcon; }

signals:
    void valuesChanged(int code);

private:
    void onClickFlags();

    DocHelper* m_doc;
    QLabel* m_title;
    QFormLayout* m_form;
    QString m_name;
    int m_value;
    QSpinBox* m_spinBox = nullptr;
    QLabel* m_flags = nullptr;
    Icon* m_flagsIcon = nullptr;
};

// The option-byte page: one row per parameter the descriptors name, and the
// display resolution tool for the models that keep a resolution.
class OptionByteView : public QWidget
{
    Q_OBJECT
public:
    explicit OptionByteView(QWidget* parent = nullptr);
    ~OptionByteView() override;

    void createOptionListView();

    QListWidget* list() const { return m_list; }
    // Null for models without the display tool.
    Icon* displayIcon() const { return m_displayIcon; }

private:
    void onRowChanged(int index, int value);
    void onClickDisplay();
    void onDisplayChosen(const QList<int>& params);
    void updateDisplayIcon();

    OptByteManager* m_manager;
    DocHelper* m_doc;
    QListWidget* m_list;
    Icon* m_displayIcon = nullptr;
    RowRebuilder* m_rebuilder;
};
