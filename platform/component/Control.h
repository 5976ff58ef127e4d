#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/component/PropertyBag.h"
#include "platform/component/TypeLibrary.h"

class QWidget;

namespace platform {
class Runtime;
class Dialogs;
}  // namespace platform

namespace platform::component {

// What a host gives each control it creates. A control reaches time, tickers,
// the event pump, message boxes and its host's notifications only through its site.
class Site {
public:
    virtual ~Site() = default;
    // The ambient UserMode: true while a running program hosts the control,
    // false while a designer does.
    virtual bool userMode() const = 0;
    virtual Runtime& runtime() = 0;
    virtual Dialogs& dialogs() = 0;
    // The value of a persisted property has changed.
    virtual void propertyChanged(const QString& propertyName) = 0;
    // Delivers an event to the host synchronously; the host may change arguments
    // passed by reference and may call back into the control.
    virtual void raiseEvent(int eventId, QVariantList& arguments) = 0;
};

// A call is of the kind the type information gives its member.
using InvokeKind = MemberKind;

// One instance of a control class, as its host sees it.
class Control {
public:
    virtual ~Control() = default;

    virtual QWidget* widget() = 0;

    // Calls a member by its id. Property lets take the value as their one argument;
    // by-reference arguments may be changed. Raises ComError.
    virtual QVariant invoke(DispId id, InvokeKind kind, QVariantList& arguments) = 0;

    // Life cycle: a new instance gets initNew(); a loaded one readProperties().
    virtual void initNew() = 0;
    virtual void readProperties(const PropertyBag& bag) = 0;
    virtual void writeProperties(PropertyBag& bag) const = 0;
};

// Creates the instances of one class.
class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual const TypeLibrary& typeLibrary() const = 0;
    // The instance is a child of parent; the host destroys it before the parent.
    virtual std::unique_ptr<Control> createInstance(Site& site, QWidget* parent) = 0;
};

}  // namespace platform::component

// The entry points of a self-registering component library, resolved by name.
// Results: 0 success, 1 "false" (DllCanUnloadNow: instances are alive), negative on failure.
extern "C" {
using DllRegisterServerFn = int (*)();
using DllUnregisterServerFn = int (*)();
using DllGetClassObjectFn = int (*)(const char* classId,
                                    platform::component::ClassFactory** factory);
using DllCanUnloadNowFn = int (*)();
using DllGetVersionInfoFn = const platform::component::VersionInfo* (*)();
}
