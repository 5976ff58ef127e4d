#include "platform/component/ComponentHost.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <functional>

#include "platform/component/ComError.h"
#include "platform/component/IniGroup.h"

namespace platform::component {

namespace {

const QString kClassIdKey = QStringLiteral("ClassId");
const QString kLibraryKey = QStringLiteral("Library");
// Long enough for other hosts' rewrites of a small file, short enough not to hold up a
// start-up for long behind a host that hangs while it holds the lock.
constexpr int kRegistryLockWaitMs = 2000;
constexpr int kRegistryLockRetryMs = 5;

// An exclusive flock on the registry file itself for one read-edit-replace, so that two
// hosts registering at once do not lose each other's change; the kernel drops it when
// its holder dies. The replace renames a new file over the path, so a lock that was
// granted on the file the path no longer names is taken again on the new one.
class RegistryFileLock {
public:
    explicit RegistryFileLock(const QString& filePath) {
        const QByteArray path = QFile::encodeName(filePath);
        for (int waitedMs = 0; waitedMs <= kRegistryLockWaitMs;) {
            fd_ = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd_ < 0) {
                return;
            }
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                struct stat locked {}, named {};
                if (::fstat(fd_, &locked) == 0 && ::stat(path.constData(), &named) == 0 &&
                    locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
                    return;
                }
            } else if (errno != EWOULDBLOCK) {
                break;
            } else {
                ::usleep(kRegistryLockRetryMs * 1000);
                waitedMs += kRegistryLockRetryMs;
            }
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RegistryFileLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RegistryFileLock(const RegistryFileLock&) = delete;
    RegistryFileLock& operator=(const RegistryFileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The group of progId as the file spells it, or empty when it has none.
QString groupOf(QSettings& settings, const QString& progId) {
    for (const QString& group : settings.childGroups()) {
        if (group.compare(progId, Qt::CaseInsensitive) == 0) {
            return group;
        }
    }
    return QString();
}

// Group names QSettings reads back as written, without its percent escapes.
bool isProgId(const QString& progId) {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return form.match(progId).hasMatch();
}

// Replaces the registry file by edit(its bytes), atomically and keeping its mode, so
// that the other components' entries survive byte for byte and a failed write leaves
// the old file. A missing file reads as empty.
Status rewritten(const QString& filePath,
                 const std::function<QByteArray(const QByteArray&)>& edit) {
    const auto cannotWrite = [&filePath](const QString& why) {
        return Status::failure(
            QStringLiteral("Cannot write the component registry %1: %2").arg(filePath, why));
    };
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        return cannotWrite(QStringLiteral("cannot create its folder"));
    }
    const RegistryFileLock lock(filePath);
    if (!lock.held()) {
        return cannotWrite(QStringLiteral("cannot lock it"));
    }
    QByteArray before;
    QFile existing(filePath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            return cannotWrite(existing.errorString());
        }
        before = existing.readAll();
        existing.close();
    }
    const QByteArray after = edit(before);
    if (after == before && existing.exists()) {
        return Status::success();
    }
    // QSaveFile refuses an existing file that is not writable and gives the new one its mode.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(after) != after.size() || !file.commit()) {
        return cannotWrite(file.errorString());
    }
    return Status::success();
}

ComError cannotCreate(const QString& progId, const QString& why) {
    return ComError(kCannotCreateComponent,
                    QStringLiteral("Cannot create the component \"%1\": %2").arg(progId, why));
}

}  // namespace

QString libraryPathOf(const void* addressInLibrary) {
    Dl_info info{};
    if (dladdr(addressInLibrary, &info) == 0 || info.dli_fname == nullptr) {
        return QString();
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

ComponentRegistry::ComponentRegistry(QString filePath) : filePath_(std::move(filePath)) {}

QString ComponentRegistry::defaultFilePath() {
    const QString fromEnvironment = qEnvironmentVariable("COMPONENT_REGISTRY");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // $XDG_CONFIG_HOME, or ~/.config when it is unset.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/component-registry.ini");
}

Status ComponentRegistry::registerClass(const Entry& entry) {
    if (!isProgId(entry.progId)) {
        return Status::failure(
            QStringLiteral("Not a programmatic identifier: \"%1\"").arg(entry.progId));
    }
    // A class registered again under another spelling replaces the old entry.
    return rewritten(filePath_, [&entry](const QByteArray& ini) {
        return withIniGroup(ini, entry.progId,
                            {{kClassIdKey, entry.classId}, {kLibraryKey, entry.libraryPath}});
    });
}

Status ComponentRegistry::unregisterClass(const QString& progId) {
    if (!QFileInfo::exists(filePath_)) {
        return Status::success();
    }
    return rewritten(filePath_,
                     [&progId](const QByteArray& ini) { return withoutIniGroup(ini, progId); });
}

Result<ComponentRegistry::Entry> ComponentRegistry::find(const QString& progId) const {
    const Status notRegistered =
        Status::failure(QStringLiteral("the class is not registered in %1").arg(filePath_));
    QSettings settings(filePath_, QSettings::IniFormat);
    const QString group = groupOf(settings, progId);
    if (group.isEmpty()) {
        return notRegistered;
    }
    settings.beginGroup(group);
    const QString libraryPath = settings.value(kLibraryKey).toString();
    // A relative path would load whatever lies in the folder the host was started from.
    if (!QDir::isAbsolutePath(libraryPath)) {
        return notRegistered;
    }
    return Entry{group, settings.value(kClassIdKey).toString(), libraryPath};
}

ComponentHost::ComponentHost(ComponentRegistry registry) : registry_(std::move(registry)) {}

ComponentHost::~ComponentHost() = default;

QLibrary* ComponentHost::load(const QString& libraryPath, QString& error) {
    const QString path = QFileInfo(libraryPath).absoluteFilePath();
    if (const auto loaded = libraries_.find(path); loaded != libraries_.end()) {
        return loaded->second.get();
    }
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        error = library->errorString();
        return nullptr;
    }
    return libraries_.emplace(path, std::move(library)).first->second.get();
}

Status ComponentHost::registerLibrary(const QString& libraryPath) {
    QString error;
    QLibrary* library = load(libraryPath, error);
    if (library == nullptr) {
        return Status::failure(QStringLiteral("Cannot load %1: %2").arg(libraryPath, error));
    }
    const auto registerServer =
        reinterpret_cast<DllRegisterServerFn>(library->resolve("DllRegisterServer"));
    if (registerServer == nullptr) {
        return Status::failure(
            QStringLiteral("%1 is not a self-registering library (no DllRegisterServer)")
                .arg(libraryPath));
    }
    const int result = registerServer();
    if (result < 0) {
        return Status::failure(
            QStringLiteral("DllRegisterServer of %1 failed (%2)").arg(libraryPath).arg(result));
    }
    return Status::success();
}

void ComponentHost::useUnregistered(const ComponentRegistry::Entry& entry) {
    const QString key = entry.progId.toLower();
    unregistered_.insert(key, entry);
    factories_.remove(key);
}

ClassFactory* ComponentHost::factory(const QString& progId) {
    const QString cacheKey = progId.toLower();
    if (ClassFactory* cached = factories_.value(cacheKey)) {
        return cached;
    }
    const Result<ComponentRegistry::Entry> entry = unregistered_.contains(cacheKey)
                                                       ? unregistered_.value(cacheKey)
                                                       : registry_.find(progId);
    if (!entry) {
        throw cannotCreate(progId, entry.reason());
    }
    QString error;
    QLibrary* library = load(entry->libraryPath, error);
    if (library == nullptr) {
        throw cannotCreate(progId,
                           QStringLiteral("cannot load %1: %2").arg(entry->libraryPath, error));
    }
    const auto getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(library->resolve("DllGetClassObject"));
    if (getClassObject == nullptr) {
        throw cannotCreate(progId,
                           QStringLiteral("%1 has no DllGetClassObject").arg(entry->libraryPath));
    }
    ClassFactory* classObject = nullptr;
    const int result = getClassObject(entry->classId.toUtf8().constData(), &classObject);
    if (result < 0 || classObject == nullptr) {
        throw cannotCreate(progId, QStringLiteral("%1 gives no class object for %2 (%3)")
                                       .arg(entry->libraryPath, entry->classId)
                                       .arg(result));
    }
    factories_.insert(cacheKey, classObject);
    return classObject;
}

Result<TypeLibrary> ComponentHost::typeLibrary(const QString& progId) {
    try {
        return factory(progId)->typeLibrary();
    } catch (const ComError& error) {
        return Status::failure(error.description());
    }
}

Result<VersionInfo> ComponentHost::versionInfo(const QString& libraryPath) const {
    // Not unloaded afterwards: a host usually goes on to create the library's classes.
    QLibrary library(QFileInfo(libraryPath).absoluteFilePath());
    if (!library.load()) {
        return Status::failure(
            QStringLiteral("Cannot load %1: %2").arg(libraryPath, library.errorString()));
    }
    const auto getVersionInfo =
        reinterpret_cast<DllGetVersionInfoFn>(library.resolve("DllGetVersionInfo"));
    const VersionInfo* info = getVersionInfo != nullptr ? getVersionInfo() : nullptr;
    if (info == nullptr) {
        return Status::failure(
            QStringLiteral("%1 carries no version information").arg(libraryPath));
    }
    return *info;
}

std::unique_ptr<Control> ComponentHost::instantiate(const QString& progId, Site& site,
                                                    QWidget* parent) {
    std::unique_ptr<Control> control = factory(progId)->createInstance(site, parent);
    if (!control) {
        throw cannotCreate(progId, QStringLiteral("its class object made no instance"));
    }
    return control;
}

std::unique_ptr<Control> ComponentHost::createNew(const QString& progId, Site& site,
                                                  QWidget* parent) {
    std::unique_ptr<Control> control = instantiate(progId, site, parent);
    control->initNew();
    return control;
}

std::unique_ptr<Control> ComponentHost::createFromSaved(const QString& progId, Site& site,
                                                        QWidget* parent, const PropertyBag& saved) {
    std::unique_ptr<Control> control = instantiate(progId, site, parent);
    control->readProperties(saved);
    return control;
}

HostSite::HostSite(Runtime& runtime, Dialogs& dialogs, bool userMode)
    : runtime_(runtime), dialogs_(dialogs), userMode_(userMode) {}

void HostSite::propertyChanged(const QString& propertyName) {
    if (onPropertyChanged) {
        onPropertyChanged(propertyName);
    }
}

void HostSite::raiseEvent(int eventId, QVariantList& arguments) {
    if (onEvent) {
        onEvent(eventId, arguments);
    }
}

}  // namespace platform::component
