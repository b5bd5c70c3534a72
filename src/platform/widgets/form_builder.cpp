/*
 * Builds the controls of a form from a table of rows. BuildForm takes the rows in order: create()
 * makes the widget for the row's kind, the common properties are then applied, and the control is
 * added to a FormControls, where later rows find their parents by name. Skinning comes last, once
 * the whole tree stands. Errors in the table surface as exceptions.
 */
#include "platform/widgets/form_builder.h"

#include "image/errors.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/skin_button.h"
#include "platform/widgets/skinning.h"
#include "skin/geometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace orvo {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

// Lower case on both storing and looking up makes control names match whatever their case.
QString key(std::string_view name) { return text(name).toLower(); }

int scaled(int value, bool scale) { return scale ? ScaleValue(value) : value; }

Qt::Alignment alignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignCenter;
    case TextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QColor color(DesignColor argb) { return QColor::fromRgba(argb); }

// A colour of 0 means that the row sets none, so the inherited palette entry stays.
void applyColors(QWidget* control, const ControlRow& row, QPalette::ColorRole textRole, QPalette::ColorRole backRole)
{
    if (row.textColor == 0 && row.backColor == 0)
        return;
    QPalette palette = control->palette();
    if (row.textColor != 0)
        palette.setColor(textRole, color(row.textColor));
    if (row.backColor != 0) {
        palette.setColor(backRole, color(row.backColor));
        // Without this a plain widget does not paint its background role, and the colour would not
        // show.
        control->setAutoFillBackground(true);
    }
    control->setPalette(palette);
}

// Sets only what is particular to the kind; BuildForm does the rest. The new widget belongs to
// `parent`, which deletes it.
QWidget* create(const ControlRow& row, QWidget* parent, const BuildOptions& options)
{
    switch (row.kind) {
    case ControlKind::SkinButton: {
        auto* button = new SkinButton(parent);
        button->setGroupIndex(row.groupIndex);
        button->setAllowAllUp(row.allowAllUp);
        button->setTag(row.tag);
        return button;
    }
    case ControlKind::CheckLed: {
        auto* led = new CheckLed(parent);
        led->setTag(row.tag);
        return led;
    }
    case ControlKind::Image: {
        auto* image = new ImageControl(parent);
        image->setTag(row.tag);
        image->setStretch(row.stretch);
        return image;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(text(row.caption), parent);
        label->setAlignment(alignment(row.align));
        applyColors(label, row, QPalette::WindowText, QPalette::Window);
        return label;
    }
    case ControlKind::LineEdit: {
        auto* edit = new QLineEdit(text(row.caption), parent);
        edit->setFrame(row.border);
        edit->setAlignment(alignment(row.align));
        applyColors(edit, row, QPalette::Text, QPalette::Base);
        return edit;
    }
    case ControlKind::GaugeBar: {
        auto* gauge = new GaugeBar(parent);
        gauge->setRange(row.rangeMin, row.rangeMax);
        gauge->setPosition(row.position);
        gauge->setTag(row.tag);
        return gauge;
    }
    case ControlKind::Panel: {
        auto* panel = new QWidget(parent);
        applyColors(panel, row, QPalette::WindowText, QPalette::Window);
        return panel;
    }
    case ControlKind::Custom:
        if (!options.custom)
            throw EOrvoError("Internal error : no maker for the control " + std::string(row.name) + " !");
        // A maker may return null for a row it does not know; that ends in the same error as
        // having no maker.
        if (QWidget* made = options.custom(row, parent))
            return made;
        throw EOrvoError("Internal error : no maker for the control " + std::string(row.name) + " !");
    }
    // Reached only when the row holds a value outside the listed kinds.
    throw EOrvoError("Internal error : unknown kind of the control " + std::string(row.name) + " !");
}

// Where the designed font is missing its stand-in may run wider: a caption that would be cut
// off is narrowed until it fits its designed width.
void fitCaption(QLabel* label)
{
    QFont font = label->font();
    // Narrows in steps of 5 down to 60 percent at most. A caption 110 wide in a label of 100
    // measures about 104 at 95 and 99 at 90, so it stops there; one still too wide at 60 stays cut
    // off.
    for (int stretch = 100; stretch > 60 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width();
         stretch -= 5)
        font.setStretch(stretch - 5);
    if (font != label->font())
        label->setFont(font);
}

} // namespace

// Returns null for an unknown name.
QWidget* FormControls::find(std::string_view name) const { return m_byName.value(key(name), nullptr); }

// The object name must already be set, as it becomes the key. If two controls share a name, find()
// gives the later one, while both stay in the order list.
void FormControls::add(QWidget* control)
{
    m_byName.insert(control->objectName().toLower(), control);
    m_order.push_back(control);
}

void FormControls::missing(std::string_view name, const char* what)
{
    throw EOrvoError("Internal error : the control " + std::string(name) + " is " + what + " !");
}

QRect FormRect(const DesignRect& rect, bool scale)
{
    return QRect(scaled(rect.x, scale), scaled(rect.y, scale), scaled(rect.width, scale), scaled(rect.height, scale));
}

QSize FormSize(int width, int height, bool scale) { return QSize(scaled(width, scale), scaled(height, scale)); }

// Only the fields the design sets replace those of `base`; a row that is not bold leaves a bold
// base bold.
QFont FormFont(const DesignFont& font, const QFont& base, bool scale)
{
    QFont result = base;
    if (!font.family.empty())
        result.setFamily(text(font.family));
    // The lower bound matters when scaling down, since Qt does not accept a pixel size of 0.
    if (font.pixelSize > 0)
        result.setPixelSize(std::max(1, scaled(font.pixelSize, scale)));
    if (font.bold)
        result.setBold(true);
    return result;
}

FormControls BuildForm(QWidget* form, std::span<const ControlRow> table, const BuildOptions& options)
{
    FormControls controls;
    for (const ControlRow& row : table) {
        QWidget* parent = form;
        // Only controls built so far can be found, so a parent's row must stand before the rows of
        // its children.
        if (!row.parent.empty())
            parent = controls.get(row.parent);
        QWidget* control = create(row, parent, options);
        control->setObjectName(text(row.name));
        control->setGeometry(FormRect(row.rect, options.scale));
        if (!row.font.family.empty() || row.font.pixelSize > 0 || row.font.bold)
            control->setFont(FormFont(row.font, control->font(), options.scale));
        // Kept even when showHint is off, so the text can still be read from the control without
        // appearing as a tooltip.
        control->setProperty("hint", text(row.hint));
        if (row.showHint)
            control->setToolTip(text(row.hint));
        if (row.helpContext != 0)
            control->setProperty("helpContext", row.helpContext);
        control->setEnabled(row.enabled);
        // Must follow the geometry and the font, because fitting measures the text in that font
        // against the label's width. A custom control that happens to be a QLabel is left as its
        // maker made it.
        if (auto* label = qobject_cast<QLabel*>(control); label && row.kind == ControlKind::Label)
            fitCaption(label);
        // A control of a form that is not up yet is shown with the form unless it is hidden.
        control->setVisible(row.visible);
        controls.add(control);
    }
    // Waits until all rows are built, so that the children exist when skinning descends from their
    // parents. Children are skipped here, or they would be skinned twice.
    if (options.skin) {
        // The controls on the form itself; skinning goes on into their children.
        for (QWidget* control : controls.inOrder()) {
            if (control->parentWidget() == form)
                UpdateControl(control);
        }
    }
    return controls;
}

} // namespace orvo
