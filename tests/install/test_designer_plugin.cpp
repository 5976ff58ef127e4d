// The Designer plugin as Qt Designer uses it: loaded with QPluginLoader, its widget
// created through the plugin, edited through Qt properties and restored from a form.
// The plugin finds the built control library on its own, through a private component
// registry.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QWidget>
#include <QtDesigner/QFormBuilder>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

#ifndef DESIGNER_PLUGIN_PATH
#error "DESIGNER_PLUGIN_PATH must name the built Designer plugin"
#endif

namespace {

// The Clock's own widget inside the designer widget.
QWidget* hostedClock(QWidget* designed) {
    return designed->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

bool timeOfDayTickerEnabled(QWidget* designed) {
    bool enabled = true;
    EXPECT_TRUE(QMetaObject::invokeMethod(hostedClock(designed), "timeOfDayTickerEnabled",
                                          Q_RETURN_ARG(bool, enabled)));
    return enabled;
}

class DesignerPluginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registryDir = new QTemporaryDir;
        qputenv("COMPONENT_REGISTRY", registryDir->filePath("registry.ini").toLocal8Bit());
        loader = new QPluginLoader(QStringLiteral(DESIGNER_PLUGIN_PATH));
    }
    static void TearDownTestSuite() {
        delete loader;  // the plugin stays loaded: Qt never unloads a plugin in use
        delete registryDir;
    }

    QDesignerCustomWidgetInterface* plugin() {
        auto* found = qobject_cast<QDesignerCustomWidgetInterface*>(loader->instance());
        EXPECT_NE(found, nullptr) << loader->errorString().toStdString();
        return found;
    }

    // A widget as Designer creates one when the Clock is dropped on a form.
    QWidget* dropped() {
        QWidget* widget = plugin()->createWidget(&form);
        EXPECT_STREQ(widget->metaObject()->className(), "kronel::designer::ClockWidget");
        return widget;
    }

    static QTemporaryDir* registryDir;
    static QPluginLoader* loader;
    QWidget form;
};

QTemporaryDir* DesignerPluginTest::registryDir = nullptr;
QPluginLoader* DesignerPluginTest::loader = nullptr;

TEST_F(DesignerPluginTest, DescribesTheClockToDesigner) {
    QDesignerCustomWidgetInterface* clock = plugin();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->name(), "kronel::designer::ClockWidget");
    EXPECT_FALSE(clock->isContainer());
    EXPECT_TRUE(clock->domXml().contains("class=\"kronel::designer::ClockWidget\""));
    EXPECT_TRUE(clock->domXml().contains("name=\"Clock1\""));
}

TEST_F(DesignerPluginTest, ShowsTheSavedPropertiesWithTheirEnumerations) {
    QWidget* clock = dropped();
    const QMetaObject* meta = clock->metaObject();
    for (const char* name : {"BorderColor", "ImpostaSveglia", "Tipo", "ImpostaCountReverse",
                             "EnableEdit", "EnableClock", "FusoOrario"}) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        ASSERT_TRUE(property.isValid()) << name;
        EXPECT_TRUE(property.isWritable() && property.isDesignable() && property.isStored())
            << name;
    }
    const QMetaEnum tipox = meta->property(meta->indexOfProperty("Tipo")).enumerator();
    EXPECT_STREQ(tipox.name(), "Tipox");
    EXPECT_EQ(tipox.keyCount(), 4);
    EXPECT_EQ(tipox.keyToValue("ora"), 1);
    EXPECT_EQ(tipox.keyToValue("CountDown"), 4);
    const QMetaEnum fuso = meta->property(meta->indexOfProperty("FusoOrario")).enumerator();
    EXPECT_STREQ(fuso.name(), "Fuso");
    EXPECT_EQ(fuso.keyCount(), 24);
    EXPECT_EQ(fuso.keyToValue("OraLocale"), 0);
    EXPECT_EQ(fuso.keyToValue("OraAddPiu12"), 12);
    EXPECT_EQ(fuso.keyToValue("OraAddMeno1"), 13);
    EXPECT_EQ(fuso.keyToValue("OraAddMeno11"), 23);
}

TEST_F(DesignerPluginTest, ADroppedClockHasItsFirstPropertiesAndItsTimeOfDayDoesNotRun) {
    QWidget* clock = dropped();
    EXPECT_EQ(clock->property("Tipo").toInt(), 1);
    EXPECT_TRUE(clock->property("EnableClock").toBool());
    EXPECT_FALSE(clock->property("EnableEdit").toBool());
    EXPECT_EQ(clock->property("FusoOrario").toInt(), 0);
    EXPECT_EQ(clock->property("BorderColor").value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(clock->property("ImpostaSveglia").toString(), "hh.mm.ss");
    EXPECT_EQ(clock->property("ImpostaCountReverse").toString(), "00.00.00");
    EXPECT_FALSE(timeOfDayTickerEnabled(clock));

    // Switched on in the designer, the time of day still stays still.
    clock->setProperty("EnableClock", false);
    clock->setProperty("EnableClock", true);
    EXPECT_TRUE(clock->property("EnableClock").toBool());
    EXPECT_FALSE(timeOfDayTickerEnabled(clock));
}

TEST_F(DesignerPluginTest, PropertiesReachTheControl) {
    QWidget* clock = dropped();
    const QSize timeOfDaySize = hostedClock(clock)->size();

    // The control applies the mode's layout (the stopwatch has the widest face) and
    // its own rule for EnableClock, and the designed widget takes the control's size.
    ASSERT_TRUE(clock->setProperty("Tipo", 3));
    EXPECT_EQ(clock->property("Tipo").toInt(), 3);
    EXPECT_FALSE(clock->property("EnableClock").toBool());
    EXPECT_NE(hostedClock(clock)->size(), timeOfDaySize);
    EXPECT_EQ(clock->size(), hostedClock(clock)->size());

    // OLE_COLOR keeps red in the low byte: blue is 0xff0000 to the control.
    clock->setProperty("BorderColor", QColor(0, 0, 255));
    EXPECT_EQ(clock->property("BorderColor").value<QColor>(), QColor(0, 0, 255));

    clock->setProperty("FusoOrario", 23);
    EXPECT_EQ(clock->property("FusoOrario").toInt(), 23);
}

// The text properties follow their designer rules: rejected texts never raise.
TEST_F(DesignerPluginTest, TextPropertiesFollowTheDesignerRules) {
    struct Case {
        const char* property;
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"ImpostaSveglia", "07.30.00", "07.30.00"},
        {"ImpostaSveglia", "07.30.60", "hh.mm.ss"},  // bad digits: the unset alarm
        {"ImpostaSveglia", "07:30:00", "hh.mm.ss"},  // bad separators: ignored
        {"ImpostaCountReverse", "24.00.00", "24.00.00"},
        {"ImpostaCountReverse", "25.00.00", "00.00.00"},
    };
    QWidget* clock = dropped();
    for (const Case& c : cases) {
        clock->setProperty(c.property, QString::fromLatin1(c.given));
        EXPECT_EQ(clock->property(c.property).toString(), c.stored)
            << c.property << " = " << c.given;
    }
}

// A form as Designer saves it, enumerations by name, read back through the plugin.
TEST_F(DesignerPluginTest, AFormRestoresTheSavedProperties) {
    const QByteArray form = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form1</class>
 <widget class="QWidget" name="Form1">
  <widget class="kronel::designer::ClockWidget" name="Clock2">
   <property name="BorderColor"><color><red>0</red><green>128</green><blue>0</blue></color></property>
   <property name="Tipo"><enum>kronel::designer::ClockWidget::CountDown</enum></property>
   <property name="ImpostaCountReverse"><string>00.10.00</string></property>
   <property name="EnableEdit"><bool>true</bool></property>
   <property name="EnableClock"><bool>false</bool></property>
   <property name="FusoOrario"><enum>kronel::designer::ClockWidget::OraAddMeno3</enum></property>
  </widget>
 </widget>
</ui>
)";
    QFormBuilder builder;
    builder.setPluginPath({QFileInfo(QStringLiteral(DESIGNER_PLUGIN_PATH)).absolutePath()});
    QBuffer ui;
    ui.setData(form);
    ui.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> loaded(builder.load(&ui));
    ASSERT_NE(loaded, nullptr) << builder.errorString().toStdString();
    QWidget* clock = loaded->findChild<QWidget*>("Clock2");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->property("Tipo").toInt(), 4);
    EXPECT_EQ(clock->property("FusoOrario").toInt(), 15);
    EXPECT_EQ(clock->property("ImpostaCountReverse").toString(), "00.10.00");
    EXPECT_TRUE(clock->property("EnableEdit").toBool());
    EXPECT_FALSE(clock->property("EnableClock").toBool());
    EXPECT_EQ(clock->property("BorderColor").value<QColor>(), QColor(0, 128, 0));
}

}  // namespace
