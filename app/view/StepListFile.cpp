/*
 * Reads and writes step lists through file dialogs and tells the user about failures. open takes
 * the file text from BackUp::fromString and parses it with the device's script manager. save turns
 * the steps into JSON and hands it to Utils::exportToJson. A cancelled dialog returns false with
 * no warning; any other failure shows a warning box over parent.
 */
#include "view/StepListFile.h"

#include <string>

#include "component/IMessageBox.h"
#include "helper/BackUp.h"
#include "helper/Translator.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"

namespace StepListFile {

bool open(QList<Vexo::ScriptStep>& steps, QWidget* parent)
{
    std::string text;
    bool cancelled = false;
    if (!BackUp::instance()->fromString(text, &cancelled)) {
        if (!cancelled)
            IMessageBox::warn(Translator::translate(QStringLiteral("无法导入：文件无法读取")), parent);
        return false;
    }
    // This is reached only after the file was read, so this warning means the text did not parse
    // as a step list.
    if (!VexoDevice::instance()->scriptManager()->parseStepList(text, steps)) {
        IMessageBox::warn(Translator::translate(QStringLiteral("无法导入：文件不是有效的步骤列表")), parent);
        return false;
    }
    return true;
}

bool save(const QList<Vexo::ScriptStep>& steps, QWidget* parent)
{
    bool cancelled = false;
    if (Utils::exportToJson(Vexo::ScriptStep::listToJson(steps), &cancelled))
        return true;
    if (!cancelled)
        IMessageBox::warn(Translator::translate(QStringLiteral("导出失败：文件无法写入")), parent);
    return false;
}

} // namespace StepListFile
