/*
 * Shows the warnings about device script writes. warnCut returns false without a message when the
 * manager reports no cut slot (a negative number), and otherwise names the slot, zero-padded
 * against the script count, with a text that depends on whether the cut script could be read back.
 */
#include "view/ScriptNotice.h"

#include "component/IMessageBox.h"
#include "helper/Translator.h"
#include "helper/manager/ScriptManager.h"
#include "helper/utils/Utils.h"

namespace ScriptNotice {

bool warnCut(const ScriptManager* manager, QWidget* parent)
{
    const int number = manager->cutSlot();
    if (number < 0)
        return false;
    const QString label = Utils::numberLabel(number, manager->scripts().size(), QLatin1Char('0'));
    const QString text = manager->cutReadBack()
        ? Translator::translate(QStringLiteral("脚本 %1 写入中断：设备上的该脚本现在只存有部分步骤，页面显示的是设备中的内容"))
        : Translator::translate(QStringLiteral("脚本 %1 写入中断：设备上的该脚本可能只存有部分步骤，且无法读回"));
    IMessageBox::warn(text.arg(label), parent);
    return true;
}

void warnTooLong(int bytes, int capacity, QWidget* parent)
{
    IMessageBox::warn(Translator::translate(QStringLiteral("脚本需要 %1 字节（含结束标记），超出脚本空间的 %2 字节，未作修改"))
                          .arg(bytes)
                          .arg(capacity),
                      parent);
}

} // namespace ScriptNotice
