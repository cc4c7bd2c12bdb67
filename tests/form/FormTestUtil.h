#pragma once

// Shared set-up of the parameter form tests: the real descriptors of the
// first model, and answers for the dialogs the editors open.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>

#include "component/GeneralKeyDialog.h"
#include "component/MultiSelectDialog.h"
#include "component/FormModule/FormControlValue.h"
#include "component/FormModule/FormGroupValue.h"
#include "helper/doc/DocHelper.h"
#include "support/ModalHelper.h"

namespace FormTest {

inline void loadDescriptors()
{
    qRegisterMetaType<FormControlValue>();
    qRegisterMetaType<FormGroupValue>();
    DocHelper::instance()->init(1);
}

inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The next colour dialog picks colour, or is cancelled when it is invalid.
inline void answerColor(const QColor& color)
{
    ModalHelper::onNextModal<QColorDialog>([color](QColorDialog* d) {
        if (!color.isValid()) {
            d->reject();
            return;
        }
        d->setCurrentColor(color);
        d->accept();
    });
}

} // namespace FormTest
