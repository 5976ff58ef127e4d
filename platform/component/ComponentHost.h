#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "platform/Status.h"
#include "platform/component/Control.h"

class QLibrary;

namespace platform::component {

// The error number of a failed creation: the class is not registered, its library
// does not load or gives no class object.
inline constexpr int kCannotCreateComponent = 429;

// The absolute path of the loaded library (or program) that holds the given address;
// empty when there is none. A library's DllRegisterServer uses it to register itself.
QString libraryPathOf(const void* addressInLibrary);

// This machine's registry of component classes: a small INI file mapping a
// programmatic identifier to a class id and the library that holds it.
// Its location: $COMPONENT_REGISTRY when set, else
// $XDG_CONFIG_HOME/component-registry.ini (~/.config/component-registry.ini).
// One group per class, named by its programmatic identifier (matched without regard
// to case):
//   [Kronel.Clock]
//   ClassId={...}
//   Library=/absolute/path/libkronel.so
// An entry whose library path is not absolute counts as no entry. Registering and
// unregistering rewrite only the class's own group and leave the rest of the file,
// which other components share, as it was.
class ComponentRegistry {
public:
    struct Entry {
        QString progId;
        QString classId;
        QString libraryPath;
    };

    explicit ComponentRegistry(QString filePath = defaultFilePath());
    static QString defaultFilePath();
    const QString& filePath() const { return filePath_; }

    Status registerClass(const Entry& entry);
    Status unregisterClass(const QString& progId);
    Result<Entry> find(const QString& progId) const;

private:
    QString filePath_;
};

// The host side of the platform's component model: finds a class by
// programmatic identifier, loads its library, and creates instances.
//
// How the host fails: creating a control raises ComError, as calling one does
// (Control::invoke), so a host handles every failure of a control it uses in one
// place. Everything else (registering, looking up, loading) returns a Status or a
// Result carrying the reason; none of it raises.
// Libraries stay loaded for the host's life (and beyond: they are never unloaded),
// so the class objects they hand out and the controls made from them stay valid.
class ComponentHost {
public:
    explicit ComponentHost(ComponentRegistry registry = ComponentRegistry());
    ~ComponentHost();

    ComponentHost(const ComponentHost&) = delete;
    ComponentHost& operator=(const ComponentHost&) = delete;

    // Loads a component library and calls its DllRegisterServer, which records the
    // library's classes in this machine's registry (ComponentRegistry::defaultFilePath()).
    Status registerLibrary(const QString& libraryPath);
    // Creates entry's class from entry's library in this host alone, ahead of the
    // registry: for a library the registry cannot take.
    void useUnregistered(const ComponentRegistry::Entry& entry);

    // The type information of a registered class; a failure when it cannot be loaded.
    Result<TypeLibrary> typeLibrary(const QString& progId);
    // The version information of a library; a failure when it does not load or
    // carries none.
    Result<VersionInfo> versionInfo(const QString& libraryPath) const;

    // A new instance with its first properties (initNew), or one restored from a
    // saved set (readProperties). Raises ComError when the class is unknown.
    std::unique_ptr<Control> createNew(const QString& progId, Site& site, QWidget* parent);
    std::unique_ptr<Control> createFromSaved(const QString& progId, Site& site, QWidget* parent,
                                             const PropertyBag& saved);

private:
    // Raises ComError (kCannotCreateComponent) when the class cannot be reached.
    ClassFactory* factory(const QString& progId);
    std::unique_ptr<Control> instantiate(const QString& progId, Site& site, QWidget* parent);
    // The loaded library, or null with the loader's reason in error.
    QLibrary* load(const QString& libraryPath, QString& error);

    ComponentRegistry registry_;
    QHash<QString, ComponentRegistry::Entry>
        unregistered_;  // by programmatic identifier, lower case
    std::map<QString, std::unique_ptr<QLibrary>> libraries_;  // by absolute path
    QHash<QString, ClassFactory*> factories_;  // by programmatic identifier, lower case
};

// A site whose answers the host sets: the usual way for a host to give a control
// its ambient properties and to hear its notifications and events.
class HostSite : public Site {
public:
    HostSite(Runtime& runtime, Dialogs& dialogs, bool userMode = true);

    bool userMode() const override { return userMode_; }
    void setUserMode(bool userMode) { userMode_ = userMode; }
    Runtime& runtime() override { return runtime_; }
    Dialogs& dialogs() override { return dialogs_; }

    std::function<void(const QString& propertyName)> onPropertyChanged;
    std::function<void(int eventId, QVariantList& arguments)> onEvent;

    void propertyChanged(const QString& propertyName) override;
    void raiseEvent(int eventId, QVariantList& arguments) override;

private:
    Runtime& runtime_;
    Dialogs& dialogs_;
    bool userMode_;
};

}  // namespace platform::component
