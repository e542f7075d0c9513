// Loads a Shotcut filter panel (meta.qml and ui.qml) outside Shotcut, with Shotcut's
// own installed controls (Shotcut.Controls) and, in place of Shotcut's C++ side, the
// few objects a panel talks to: the filter, backed by a real MLT filter as in Shotcut,
// its producer, the metadata read from meta.qml, the keyframes' parameters and the
// application. Any QML warning or error fails the run.
//
//   shotcut-panel-harness PANEL_DIR SHOTCUT_QML_DIR OUT.mlt [--do JS | --expect JS]...
//   [--values FILE] [--grab PNG]
//
// After the panel has loaded as for a new filter, each --do runs in the panel's own
// scope (its ids are at hand: `amountSlider.value = 40`), as a user's edit would, and
// each --expect, in the same order, must come out true there (`previewNote.visible`),
// or the run fails with the expression. Then
// the filter's nine parameters are written to --values (one `index=value` a line, as
// MLT prints them), the project (a colour clip carrying the filter, MLT XML written by
// MLT's xml consumer, the filter tagged for the panel as Shotcut tags it) to OUT.mlt,
// and with --grab a picture of the panel to PNG.
#include <Mlt.h>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int g_problems = 0;

void CountProblems(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The controls' icons are compiled into Shotcut's program, not installed.
    if (message.contains("Cannot open: qrc:///icons/"))
        return;
    std::fprintf(stderr, "%s%s\n", type == QtDebugMsg || type == QtInfoMsg ? "" : "QML problem: ",
                 qPrintable(message));
    (void)context;
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++g_problems;
}

} // namespace

// The metadata types of meta.qml (import org.shotcut.qml 1.0), with the properties
// Shotcut's own panels use, so that a property Shotcut does not know fails here too.
class KeyframesParameter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString property MEMBER property)
    Q_PROPERTY(QStringList gangedProperties MEMBER gangedProperties)
    Q_PROPERTY(bool isCurve MEMBER isCurve)
    Q_PROPERTY(double minimum MEMBER minimum)
    Q_PROPERTY(double maximum MEMBER maximum)
    Q_PROPERTY(QString units MEMBER units)
    Q_PROPERTY(bool isRectangle MEMBER isRectangle)
    Q_PROPERTY(bool isColor MEMBER isColor)

  public:
    QString name, property, units;
    QStringList gangedProperties;
    bool isCurve = false, isRectangle = false, isColor = false;
    double minimum = 0, maximum = 1;
};

class KeyframesMetadata : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool allowTrim MEMBER allowTrim)
    Q_PROPERTY(bool allowAnimateIn MEMBER allowAnimateIn)
    Q_PROPERTY(bool allowAnimateOut MEMBER allowAnimateOut)
    Q_PROPERTY(QQmlListProperty<KeyframesParameter> parameters READ parameters)
    Q_PROPERTY(QList<QString> simpleProperties MEMBER simpleProperties)
    Q_PROPERTY(bool enabled READ enabled CONSTANT)

  public:
    QQmlListProperty<KeyframesParameter> parameters() { return {this, &list}; }
    bool enabled() const { return allowAnimateIn || allowAnimateOut || !list.isEmpty(); }
    bool allowTrim = true, allowAnimateIn = false, allowAnimateOut = false;
    QList<QString> simpleProperties;
    QList<KeyframesParameter*> list;
};

class Metadata : public QObject {
    Q_OBJECT
    Q_PROPERTY(PluginType type MEMBER type)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mlt_service MEMBER mltService)
    Q_PROPERTY(bool needsGPU MEMBER needsGPU)
    Q_PROPERTY(QString qml MEMBER qml)
    Q_PROPERTY(QString vui MEMBER vui)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString keywords MEMBER keywords)
    Q_PROPERTY(QString objectName READ objectName WRITE setObjectName)
    Q_PROPERTY(bool isAudio MEMBER isAudio)
    Q_PROPERTY(bool isHidden MEMBER isHidden)
    Q_PROPERTY(bool isFavorite MEMBER isFavorite)
    Q_PROPERTY(QString gpuAlt MEMBER gpuAlt)
    Q_PROPERTY(bool allowMultiple MEMBER allowMultiple)
    Q_PROPERTY(bool isClipOnly MEMBER isClipOnly)
    Q_PROPERTY(bool isTrackOnly MEMBER isTrackOnly)
    Q_PROPERTY(bool isGpuCompatible MEMBER isGpuCompatible)
    Q_PROPERTY(KeyframesMetadata* keyframes READ keyframes CONSTANT)
    Q_PROPERTY(QString minimumVersion MEMBER minimumVersion)

  public:
    enum PluginType { Filter, Producer, Transition, Link, FilterSet };
    Q_ENUM(PluginType)
    KeyframesMetadata* keyframes() { return &keyframes_; }

    PluginType type = Filter;
    QString name, mltService, qml, vui, icon, keywords, gpuAlt, minimumVersion;
    bool needsGPU = false, isAudio = false, isHidden = false, isFavorite = false,
         allowMultiple = true, isClipOnly = false, isTrackOnly = false, isGpuCompatible = true;

  private:
    KeyframesMetadata keyframes_;
};

// The filter as a panel sees it (Shotcut's QmlFilter): values go to the MLT filter,
// with a position into its animation (keyframes) when one is given.
class Filter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNew MEMBER isNew CONSTANT)
    Q_PROPERTY(int in READ in NOTIFY inChanged)
    Q_PROPERTY(int out READ out NOTIFY outChanged)
    Q_PROPERTY(int animateIn MEMBER animateIn NOTIFY animateInChanged)
    Q_PROPERTY(int animateOut MEMBER animateOut NOTIFY animateOutChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QStringList presets READ presets NOTIFY presetsChanged)
    Q_PROPERTY(bool blockSignals READ signalsBlocked WRITE blockSignals)

  public:
    Filter(Mlt::Filter& filter, int length) : filter_(filter), length_(length) {}
    int in() const { return 0; }
    int out() const { return length_ - 1; }
    int duration() const { return length_; }
    QStringList presets() const { return {}; }

    Q_INVOKABLE QString get(const QString& name, int position = -1) {
        if (position < 0)
            return QString::fromUtf8(filter_.get(name.toUtf8().constData()));
        return QString::fromUtf8(filter_.anim_get(name.toUtf8().constData(), position, length_));
    }
    Q_INVOKABLE double getDouble(const QString& name, int position = -1) {
        if (position < 0)
            return filter_.get_double(name.toUtf8().constData());
        return filter_.anim_get_double(name.toUtf8().constData(), position, length_);
    }
    Q_INVOKABLE void set(const QString& name, const QVariant& value, int position = -1) {
        const QByteArray key = name.toUtf8();
        if (value.type() == QVariant::String) {
            const QByteArray text = value.toString().toUtf8();
            if (position < 0)
                filter_.set(key.constData(), text.constData());
            else
                filter_.anim_set(key.constData(), text.constData(), position, length_);
        } else if (position < 0) {
            filter_.set(key.constData(), value.toDouble());
        } else {
            filter_.anim_set(key.constData(), value.toDouble(), position, length_,
                             KeyframeType(key.constData(), position));
        }
        emit changed(name);
        emit propertyChanged(name);
    }
    Q_INVOKABLE void resetProperty(const QString& name) {
        filter_.clear(name.toUtf8().constData());
    }
    Q_INVOKABLE int keyframeCount(const QString& name) {
        Mlt::Animation animation = filter_.get_animation(name.toUtf8().constData());
        return animation.is_valid() ? animation.key_count() : 0;
    }
    Q_INVOKABLE void clearSimpleAnimation(const QString& name) { resetProperty(name); }
    Q_INVOKABLE void loadPresets() {}
    Q_INVOKABLE int savePreset(const QStringList&, const QString& = QString()) { return 0; }
    Q_INVOKABLE void deletePreset(const QString&) {}
    Q_INVOKABLE void preset(const QString&) {}

    bool isNew = true;
    int animateIn = 0, animateOut = 0;

  signals:
    void changed(QString name = QString());
    void inChanged(int delta);
    void outChanged(int delta);
    void animateInChanged();
    void animateOutChanged();
    void durationChanged();
    void presetsChanged();
    void propertyChanged(QString name);

  private:
    // Shotcut's rule for a number keyframe: the type of the keyframe it replaces, else
    // of the one before it, else linear. (A text keyframe is always discrete: MLT
    // cannot interpolate text.)
    mlt_keyframe_type KeyframeType(const char* name, int position) {
        Mlt::Animation animation = filter_.get_animation(name);
        if (!animation.is_valid())
            return mlt_keyframe_linear;
        if (animation.is_key(position)) {
            for (int i = 0; i < animation.key_count(); ++i) {
                if (animation.key_get_frame(i) == position)
                    return animation.key_get_type(i);
            }
        }
        int previous = 0;
        return animation.previous_key(position, previous) ? animation.keyframe_type(previous)
                                                          : mlt_keyframe_linear;
    }

    Mlt::Filter& filter_;
    int length_;
};

class Producer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int position MEMBER position NOTIFY positionChanged)
    Q_PROPERTY(int in MEMBER in CONSTANT)
    Q_PROPERTY(int out MEMBER out CONSTANT)
    Q_PROPERTY(int duration MEMBER duration CONSTANT)

  public:
    int position = 0, in = 0, out = 0, duration = 0;
  signals:
    void positionChanged();
};

// The keyframes view's model and the application, as far as the controls call them.
class Parameters : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE bool simpleKeyframesInUse() { return false; }
    Q_INVOKABLE void removeSimpleKeyframes() {}
    Q_INVOKABLE void reload() {}
};

class Application : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString OS READ os CONSTANT)
    Q_PROPERTY(int dialogModality READ dialogModality CONSTANT)
  public:
    QString os() const { return "Linux"; }
    int dialogModality() const { return Qt::ApplicationModal; }
    Q_INVOKABLE void showStatusMessage(const QString&) {}
};

// The text fields' context menu, a C++ type of Shotcut's among its QML controls.
class EditContextMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool readOnly MEMBER readOnly)
  public:
    bool readOnly = false;
    Q_INVOKABLE void popup() {}
  signals:
    void undoTriggered();
    void redoTriggered();
    void cutTriggered();
    void copyTriggered();
    void pasteTriggered();
    void deleteTriggered();
    void clearTriggered();
    void selectAllTriggered();
};

class KeyframesView : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE void show() {}
    Q_INVOKABLE void raise() {}
};

int main(int argc, char** argv) {
    qInstallMessageHandler(CountProblems);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: %s PANEL_DIR SHOTCUT_QML_DIR OUT.mlt [--do JS | --expect JS]... "
                     "[--values FILE] [--grab PNG]\n",
                     argv[0]);
        return 2;
    }
    const QDir panelDir(args[1]);
    const QString shotcutQml = args[2];
    const QString project = args[3];
    // (true for an --expect, false for a --do, and the expression)
    QList<QPair<bool, QString>> edits;
    QString valuesFile, grabFile;
    for (int i = 4; i + 1 < args.size(); i += 2) {
        if (args[i] == "--do" || args[i] == "--expect")
            edits.append({args[i] == "--expect", args[i + 1]});
        else if (args[i] == "--values")
            valuesFile = args[i + 1];
        else if (args[i] == "--grab")
            grabFile = args[i + 1];
    }

    Mlt::Factory::init();
    Mlt::Profile profile;
    profile.set_explicit(1);
    profile.set_width(320);
    profile.set_height(240);
    profile.set_frame_rate(25, 1);
    profile.set_sample_aspect(1, 1);
    profile.set_progressive(1);
    const int length = 5;

    qmlRegisterType<Metadata>("org.shotcut.qml", 1, 0, "Metadata");
    qmlRegisterAnonymousType<KeyframesMetadata>("org.shotcut.qml", 1);
    qmlRegisterType<KeyframesParameter>("org.shotcut.qml", 1, 0, "Parameter");
    qmlRegisterType<EditContextMenu>("Shotcut.Controls", 1, 0, "EditContextMenu");

    QQmlEngine metaEngine;
    QQmlComponent metaComponent(&metaEngine, QUrl::fromLocalFile(panelDir.filePath("meta.qml")));
    std::unique_ptr<QObject> metaObject(metaComponent.create());
    auto* metadata = qobject_cast<Metadata*>(metaObject.get());
    if (!metadata) {
        for (const QQmlError& e : metaComponent.errors())
            std::fprintf(stderr, "QML problem: %s\n", qPrintable(e.toString()));
        std::fprintf(stderr, "meta.qml did not load as a Metadata item\n");
        return 1;
    }
    std::printf("metadata: %s | %s | %s | %s\n", qPrintable(metadata->name),
                qPrintable(metadata->objectName()), qPrintable(metadata->mltService),
                qPrintable(metadata->keywords));

    Mlt::Filter mltFilter(profile, metadata->mltService.toUtf8().constData());
    if (!mltFilter.is_valid()) {
        std::fprintf(stderr, "MLT has no filter %s (FREI0R_PATH?)\n",
                     qPrintable(metadata->mltService));
        return 1;
    }
    // Shotcut finds a filter's panel again by this tag.
    mltFilter.set("shotcut:filter", metadata->objectName().toUtf8().constData());

    Filter filter(mltFilter, length);
    Producer producer;
    producer.out = length - 1;
    producer.duration = length;
    Parameters parameters;
    Application application;
    KeyframesView keyframes;

    QQuickView view;
    view.engine()->addImportPath(shotcutQml + "/modules");
    QQmlContext* root = view.rootContext();
    root->setContextProperty("filter", &filter);
    root->setContextProperty("producer", &producer);
    root->setContextProperty("metadata", metadata);
    root->setContextProperty("parameters", &parameters);
    root->setContextProperty("application", &application);
    root->setContextProperty("keyframes", &keyframes);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setColor(QColor(239, 239, 239));
    view.setSource(QUrl::fromLocalFile(panelDir.filePath(metadata->qml)));
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const QQmlError& e : view.errors())
            std::fprintf(stderr, "QML problem: %s\n", qPrintable(e.toString()));
        std::fprintf(stderr, "%s did not load\n", qPrintable(metadata->qml));
        return 1;
    }
    view.show();
    QCoreApplication::processEvents();

    for (const auto& [expected, edit] : edits) {
        const char* option = expected ? "--expect" : "--do";
        QQmlExpression expression(QQmlEngine::contextForObject(view.rootObject()),
                                  view.rootObject(), edit);
        const QVariant result = expression.evaluate();
        if (expression.hasError()) {
            std::fprintf(stderr, "QML problem: %s %s: %s\n", option, qPrintable(edit),
                         qPrintable(expression.error().toString()));
            ++g_problems;
        } else if (expected && result != QVariant(true)) {
            std::fprintf(stderr, "QML problem: --expect %s: %s\n", qPrintable(edit),
                         qPrintable(result.toString()));
            ++g_problems;
        }
        QCoreApplication::processEvents();
    }

    if (!valuesFile.isEmpty()) {
        FILE* out = std::fopen(valuesFile.toUtf8().constData(), "w");
        for (int i = 0; i < 9 && out; ++i) {
            const QString name = QString::number(i);
            std::fprintf(out, "%d=%s\n", i,
                         mltFilter.get(name.toUtf8().constData())
                             ? mltFilter.get(name.toUtf8().constData())
                             : "");
        }
        if (out)
            std::fclose(out);
    }
    if (!grabFile.isEmpty()) {
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
        app.exec();
        if (!view.grabWindow().save(grabFile))
            std::fprintf(stderr, "could not save %s\n", qPrintable(grabFile));
    }

    // The project: one colour clip with an alpha ramp of grey, carrying the filter.
    Mlt::Producer clip(profile, "color:0x80808080");
    clip.set("length", length);
    clip.set_in_and_out(0, length - 1);
    clip.attach(mltFilter);
    Mlt::Playlist playlist(profile);
    playlist.append(clip);
    Mlt::Consumer xml(profile, "xml", project.toUtf8().constData());
    xml.set("no_meta", 1);
    xml.connect(playlist);
    xml.run();

    view.close();
    if (g_problems)
        std::fprintf(stderr, "%d QML problem(s)\n", g_problems);
    return g_problems ? 1 : 0;
}

#include "PanelHarness.moc"
