/*
 * Gives every editor the shared DocHelper instance, fetched once at construction.
 */
#include "component/FormModule/FormBase.h"

#include "helper/doc/DocHelper.h"

FormBase::FormBase(QWidget* parent)
    : QWidget(parent)
    , m_doc(DocHelper::instance())
{
}

FormBase::~FormBase() = default;
