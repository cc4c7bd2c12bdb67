#pragma once

#include <functional>

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;

// The environment page of the preferences: language, tips, debugger and key
// details. Every change is stored at once and followed by the restart offer.
class EnvOptionView : public QWidget
{
    Q_OBJECT
public:
    explicit EnvOptionView(QWidget* parent = nullptr);
    ~EnvOptionView() override;

    // Asked once the user accepted the restart; false keeps the program
    // running (unsaved work the user wants to keep). The change stays stored.
    void setRestartGuard(std::function<bool()> guard) { m_restartGuard = std::move(guard); }

    QComboBox* languageBox() const { return m_language; }
    QButtonGroup* tipsChoice() const { return m_tips; }
    QButtonGroup* debuggerChoice() const { return m_debugger; }
    QButtonGroup* keyDetailChoice() const { return m_keyDetail; }

    void initLanguages();
    void addSwitchRow(QHBoxLayout* row, QButtonGroup* choice, const QString& key, int defaultValue);

private:
    void askRestart();

    QComboBox* m_language = nullptr;
    QButtonGroup* m_tips = nullptr;
    QButtonGroup* m_debugger = nullptr;
    QButtonGroup* m_keyDetail = nullptr;
    std::function<bool()> m_restartGuard;
};
