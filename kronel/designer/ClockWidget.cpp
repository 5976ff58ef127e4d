#include "kronel/designer/ClockWidget.h"

#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerPropertyEditorInterface>
#include <QDesignerPropertySheetExtension>
#include <QDir>
#include <QExtensionManager>
#include <QFileInfo>
#include <QtGlobal>

#include "platform/component/ComError.h"
#include "platform/time/QtRuntime.h"
#include "platform/ui/QtDialogs.h"

namespace kronel::designer {

namespace {

using platform::component::ClassSource;
using platform::component::ComError;
using platform::component::ComponentHost;
using platform::component::DispId;

// The control library installed with the plugin (or built beside it) serves the
// Clock when this user's registry names none that does.
void findClock(ComponentHost& host) {
    const QDir pluginDir =
        QFileInfo(platform::component::libraryPathOf(reinterpret_cast<const void*>(&findClock)))
            .dir();
    QStringList candidates;
    for (const char* relative :
         {KRONEL_LIBRARY_FROM_INSTALLED_PLUGIN, KRONEL_LIBRARY_FROM_BUILT_PLUGIN}) {
        candidates.append(pluginDir.filePath(QString::fromLatin1(relative)));
    }
    if (ClockProxy::findClass(host, candidates) == ClassSource::UnregisteredOnly) {
        qWarning(
            "Kronel Clock: the control library could not be registered; this Designer "
            "uses it unregistered");
    }
}

// What every Clock on every form of this Designer shares: real time (no ticker of a
// designed Clock runs, but the control asks for them), real message boxes and one
// component host, so the library is loaded once.
struct DesignerServices {
    DesignerServices() { findClock(host); }

    platform::QtRuntime runtime;
    platform::QtDialogs dialogs;
    ComponentHost host;
};

DesignerServices& services() {
    static DesignerServices shared;
    return shared;
}

}  // namespace

ClockWidget::ClockWidget(QWidget* parent) : QWidget(parent) {
    ClockProxy::Options options;
    options.userMode = false;
    options.onPropertyChanged = [this](const QString& name) { onPropertyChanged(name); };
    clock_ = std::make_unique<ClockProxy>(services().host, services().runtime,
                                          services().dialogs, this, options);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fitToControl();
}

// The host destroys its control before the window that holds it.
ClockWidget::~ClockWidget() {
    clock_.reset();
}

QSize ClockWidget::sizeHint() const {
    return clock_->widget()->size();
}

QColor ClockWidget::borderColor() const {
    return fromOleColor(get(member::BorderColor).toUInt());
}

void ClockWidget::setBorderColor(const QColor& color) {
    put(member::BorderColor, toOleColor(color));
}

void ClockWidget::fitToControl() {
    resize(clock_->widget()->size());
    updateGeometry();
}

// An error must not leave through Qt's property system, which would end Designer;
// the property keeps whatever the control kept.
void ClockWidget::put(DispId id, const QVariant& value) {
    try {
        clock_->put(id, value);
    } catch (const ComError& error) {
        qWarning("Kronel Clock: error %d: %s", error.number(), qPrintable(error.description()));
    }
    // A new mode gives the control a new size (a hidden widget gets no resize event).
    fitToControl();
}

void ClockWidget::onPropertyChanged(const QString& name) {
    // Later, so the property editor is not re-entered while it is applying a value.
    QMetaObject::invokeMethod(
        this,
        [this, name] {
            QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(this);
            if (form == nullptr) {
                return;
            }
            QDesignerFormEditorInterface* core = form->core();
            // Marked changed, so the form stores the value the control chose.
            if (auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(
                    core->extensionManager(), this)) {
                const int index = sheet->indexOf(name);
                if (index >= 0) {
                    sheet->setChanged(index, true);
                }
            }
            QDesignerPropertyEditorInterface* editor = core->propertyEditor();
            if (editor != nullptr && editor->object() == this) {
                editor->setPropertyValue(name, property(name.toLatin1().constData()), true);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace kronel::designer
