// The onboarding wizard's screen.
#include "company/views/OnboardingView.h"
#include "company/views/ConfirmationAlert.h"
#include "company/views/FormPieces.h"
#include "company/views/IdentifierAlerts.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyDeviceCheckStep.h"
#include "company/BankAccountHints.h"
#include "company/views/IdentifierHints.h"
#include "company/views/PickerMenuFace.h"
#include "company/views/ScrollingColumn.h"
#include "format/AmountInput.h"
#include "settings/LogoConversion.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using Field = OnboardingForm::Field;
using Step = OnboardingWizard::Step;
using Purpose = OnboardingWizard::Purpose;

namespace {

// Marks the hint lines that boundField() gives to checked fields. ProblemKeptInView searches a
// page for this mark, so a line without it is not scrolled back into view when the window shrinks.
constexpr const char* problemProperty = "onboardingProblemLine";

// A field that has just been found wrong is scrolled into view with its problem line, so that the
// greyed-out "Weiter" never hides its reason; once the layout has made room for the line.
void scrollIntoView(QWidget* field, QWidget* problem)
{
    QScrollArea* area = nullptr;
    // The scroll area is found by walking up from the problem line, so no field has to remember
    // its page. Where no parent is a scroll area, the loop ends at the top of the widget tree with
    // null and nothing is scrolled.
    for (QWidget* parent = problem->parentWidget(); parent && !area; parent = parent->parentWidget())
        area = qobject_cast<QScrollArea*>(parent);
    if (!area)
        return;
    // The call runs from the event loop, when the field or its line may already be gone, hence the
    // guarded pointers. The area is the timer's context object, so destroying it cancels the call.
    QTimer::singleShot(0, area, [area, field = QPointer<QWidget>(field), problem = QPointer<QWidget>(problem)] {
        // The field is brought into view first and the line second. When the viewport is too low
        // for both, the later call wins and the reason stays readable. Each keeps a vertical
        // margin of 16.
        if (field)
            area->ensureWidgetVisible(field, 0, 16);
        // The hint may have been cleared between the request and this call, and a hidden line has
        // no useful position to scroll to.
        if (problem && problem->isVisible())
            area->ensureWidgetVisible(problem, 0, 16);
    });
}

// A window made smaller keeps the first problem line of the page in view.
class ProblemKeptInView : public QObject
{
public:
    explicit ProblemKeptInView(QScrollArea* area)
        : QObject(area)
        , m_area(area)
    { }

    // Runs for the viewport on which buildPage() installs it. The line's parent widget is passed
    // on as the field. The base class returns false, so the resize still reaches the viewport as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_area->widget()) {
            for (QWidget* line : m_area->widget()->findChildren<QWidget*>()) {
                // isVisible() is false for lines on pages that are not in front and for lines
                // without a current hint, so what is found is a problem the user can actually see.
                // The search stops at the first one, because scrolling to several would leave the
                // last in view.
                if (line->property(problemProperty).toBool() && line->isVisible()) {
                    scrollIntoView(line->parentWidget(), line);
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* m_area;
};


using LocalizedStrings::text;

// The shared check a field of the wizard is under; the Swiss UID is checked as the VAT ID it is made of.
std::optional<IdentifierChecks::Kind> identifierKind(Field field)
{
    using IdentifierChecks::Kind;
    switch (field) {
    case Field::postalCode:
        return Kind::postalCode;
    case Field::email:
        return Kind::email;
    case Field::phone:
        return Kind::phone;
    case Field::vatID:
    case Field::taxNumber:
        return Kind::vatID;
    case Field::iban:
        return Kind::iban;
    case Field::bic:
        return Kind::bic;
    // Name, street and city have no shared identifier check. The null result makes boundField()
    // keep room for the form's own texts alone. The switch has no default label, so a compiler
    // that warns about unhandled values can point at a new Field that is not listed here.
    case Field::ownerLastName:
    case Field::street:
    case Field::city:
        break;
    }
    return std::nullopt;
}

// A title over a subtitle at the leading edge.
QWidget* sectionHeader(const QString& title, const QString& subtitle)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(FormPieces::wrapped(new StyledLabel(LocalizedStrings::text(title), { TextStyle::Title3, QFont::DemiBold },
        DesignTokens::primary())));
    column->addWidget(FormPieces::wrapped(new StyledLabel(LocalizedStrings::text(subtitle), { TextStyle::Subheadline },
        DesignTokens::secondary())));
    return holder;
}

// A widget with a limited maximum width gets stretch 0 and keeps its size, while the others share
// the rest. The postal code, fixed at 120, leaves the remaining width to the city; first and last
// name both have stretch 1 and are treated alike. The limit is read when the widget is added, so
// it must be set before this call. Alignment at the top keeps the boxes level when one field is
// taller.
QWidget* rowOf(QList<QWidget*> widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* widget : widgets)
        row->addWidget(widget, widget->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1, Qt::AlignTop);
    return holder;
}

// A symbol beside a caption in the secondary colour.
QWidget* infoLine(const QString& symbol, const QString& key, const QColor& symbolColor)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(symbol, { TextStyle::Caption }, symbolColor), 0, Qt::AlignTop);
    row->addWidget(FormPieces::wrapped(new StyledLabel(LocalizedStrings::text(key), { TextStyle::Caption }, DesignTokens::secondary())), 1);
    return holder;
}

QString examplePlaceholder(const QString& label, const QString& example)
{
    // Caption and example go into one localised pattern, caption first.
    return LocalizedStrings::format(QStringLiteral("onboarding.field.example %@ %@"), { label, example });
}

} // namespace

OnboardingView::OnboardingView(Purpose purpose, ObjectContext& viewContext, ActiveCompany& activeCompany,
    Options options, QWidget* parent)
    : QWidget(parent)
    , m_wizard(purpose, options.storeIsShared)
    , m_context(viewContext)
    , m_activeCompany(activeCompany)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("onboardingView"));
    setMinimumSize(contentMinimumSize);
    // A further company starts in the active company's country, before any step is built.
    m_wizard.prepareAdditionalCompany(m_activeCompany);
    // The slots connected below use m_pages, m_back and m_primary without testing them, so the
    // whole screen has to be built before the wizard's signals can reach it.
    build();
    connect(&m_wizard, &OnboardingWizard::changed, this, &OnboardingView::refresh);
    connect(&m_wizard, &OnboardingWizard::currentStepChanged, this, &OnboardingView::stepChanged);
    // The opening step is not announced by a signal this view could have received, so its counter,
    // capsules, button caption and focus are set by calling the slot directly.
    stepChanged();
}

OnboardingView::~OnboardingView() = default;

// ---- Building -------------------------------------------------------------------------------------

void OnboardingView::build()
{
    // The stacked layout shows one widget at a time: the wizard, or the restore view that
    // chooseBackup() adds. The wizard page stays alive behind it, so closing the restore view
    // returns to the same step with its input.
    m_body = new QStackedLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_wizardPage = new QWidget;
    auto* column = new QVBoxLayout(m_wizardPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(FormPieces::divider());
    m_pages = new QStackedWidget;
    // The pages are added in the order of steps(), because stepChanged() uses the wizard's step
    // index directly as the page index. Leaving out or reordering a page here would show the wrong
    // page for the steps after it.
    for (Step step : m_wizard.steps())
        m_pages->addWidget(buildPage(step));
    column->addWidget(m_pages, 1);
    column->addWidget(FormPieces::divider());
    column->addWidget(buildFooter());
    m_body->addWidget(m_wizardPage);
    // Gives the texts and cards that depend on the form their first content. It ends by setting
    // m_primary, so the footer must exist by now.
    refresh();
}

QWidget* OnboardingView::buildHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(24, 20, 24, 0);
    m_title = new StyledLabel(m_wizard.purpose() == Purpose::initialSetup ? text("Einrichtung") : text("company.add.title"),
        { TextStyle::Headline }, DesignTokens::primary());
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    m_counter = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    titleRow->addWidget(m_counter);
    if (m_wizard.purpose() == Purpose::additionalCompany) {
        titleRow->addSpacing(12);
        m_cancel = new QPushButton(text("Abbrechen"));
        m_cancel->setObjectName(QStringLiteral("onboardingCancel"));
        // Inside a dialog, Qt makes push buttons auto-default, and a focused one would then answer
        // Return in place of the primary button. The other secondary buttons of this screen switch
        // it off for the same reason.
        m_cancel->setAutoDefault(false);
        m_cancel->setCursor(Qt::PointingHandCursor);
        m_cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            // The wizard does not close itself; its presenter decides.
            if (m_options.onCancel)
                m_options.onCancel();
        });
        titleRow->addWidget(m_cancel);
    }
    column->addLayout(titleRow);

    auto* capsules = new QHBoxLayout;
    capsules->setContentsMargins(24, 0, 24, 8);
    capsules->setSpacing(8);
    // There is one capsule for each step, in step order and with equal stretch. stepChanged()
    // colours them by comparing their position with the current index.
    for (qsizetype index = 0; index < m_wizard.steps().size(); ++index) {
        auto* capsule = new RoundedBox(2);
        capsule->setCapsule(true);
        capsule->setFixedHeight(4);
        m_capsules.append(capsule);
        capsules->addWidget(capsule, 1);
    }
    column->addLayout(capsules);
    return header;
}

void OnboardingView::keyPressEvent(QKeyEvent* event)
{
    // Return arrives here when the focused widget has not used it up. Enter on the number pad
    // carries KeypadModifier, which is masked out below, so it counts as a plain Return.
    // Shift+Return or Ctrl+Return goes to the base class, as does any Return while a restore view
    // is open.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !m_restoreView) {
        // A step with missing input keeps its greyed-out "Weiter": Return then does nothing.
        if (m_primary->isVisible() && m_primary->isEnabled())
            m_primary->click();
        // The key is accepted even when the button is greyed out or hidden. Otherwise it would
        // travel on to the parent widgets, where a surrounding dialog could press a default button
        // of its own.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* OnboardingView::buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 20, 20, 20);
    m_back = new QPushButton(text("Zurück"));
    m_back->setObjectName(QStringLiteral("onboardingBack"));
    m_back->setAutoDefault(false);
    m_back->setMinimumHeight(32);
    m_back->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    connect(m_back, &QPushButton::clicked, this, &OnboardingView::backTapped);
    row->addWidget(m_back);
    row->addStretch(1);
    // The button is created without a caption, since stepChanged() names it according to the step
    // and the wizard's purpose. The minimum width keeps it from becoming very narrow under a short
    // caption.
    m_primary = new QPushButton;
    m_primary->setObjectName(QStringLiteral("onboardingPrimary"));
    m_primary->setDefault(true);
    m_primary->setMinimumHeight(32);
    m_primary->setMinimumWidth(120);
    m_primary->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    connect(m_primary, &QPushButton::clicked, this, &OnboardingView::primaryTapped);
    row->addWidget(m_primary);
    return footer;
}

QWidget* OnboardingView::buildPage(Step step)
{
    switch (step) {
    case Step::welcome:
        return buildWelcome();
    case Step::devices: {
        // This step brings its own complete page and is returned as it is, without the scrolling
        // column of the form steps. The pointer is kept because stepChanged() asks the step to
        // load its devices when it is reached.
        m_deviceStep = new CompanyDeviceCheckStep(m_context, m_options.defaults);
        connect(m_deviceStep, &CompanyDeviceCheckStep::confirmedChanged, &m_wizard, &OnboardingWizard::setDevicesConfirmed);
        return m_deviceStep;
    }
    default:
        break;
    }
    // Fields wider than 640 points only make the form harder to read on a large window.
    QVBoxLayout* column = nullptr;
    // The column is an output argument: it is null before this call and points to the scroll
    // area's content layout afterwards.
    QScrollArea* scroll = ScrollingColumn::make(column, 32, 640, 24);
    // The viewport is watched because its size is what decides which part of the page can be seen.
    // The filter is a child of the scroll area and is deleted together with it.
    scroll->viewport()->installEventFilter(new ProblemKeptInView(scroll));
    QWidget* inner = nullptr;
    switch (step) {
    case Step::company:
        inner = buildCompany();
        break;
    case Step::tax:
        inner = buildTax();
        break;
    case Step::bank:
        inner = buildBank();
        break;
    default:
        // Welcome and devices have returned above, so a step that neither switch names ends up
        // here and gets the defaults page. A new step with a page of its own needs its own case.
        inner = buildDefaults();
        break;
    }
    // The step's own column holds the sections; they share the page's spacing.
    auto* innerLayout = static_cast<QVBoxLayout*>(inner->layout());
    // The static cast above holds because the four builders used here each give their page a
    // QVBoxLayout. They set its margins but leave the spacing to this line; a builder with another
    // kind of layout would break the cast.
    innerLayout->setSpacing(24);
    column->addWidget(inner);
    // The stretch takes up the spare height, so a short step keeps its fields together at the top.
    column->addStretch(1);
    return scroll;
}

QWidget* OnboardingView::buildWelcome()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingWelcome"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);
    column->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolIcon::pixmap(QStringLiteral("doc.text.fill"), 72, DesignTokens::blue(), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setContentsMargins(0, 0, 0, 8);
    column->addWidget(symbol);
    auto* title = FormPieces::wrapped(new StyledLabel(text("Willkommen bei\nQuorvel"), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary()));
    // 28 points at the standard text size, following the application's text size as the title-2 style.
    AppScaledFontModifier::declare(title, [](double factor) {
        QFont font = ScaledFont::font({ TextStyle::Title2, QFont::Bold }, factor);
        font.setPointSizeF(ScaledFont::scaledMetric(28, TextStyle::Title2) * factor);
        return font;
    });
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* intro = FormPieces::wrapped(new StyledLabel(text("Richten Sie in wenigen Schritten Ihr Unternehmensprofil ein, um "
                                               "professionelle Rechnungen und Angebote zu erstellen."),
        { TextStyle::Body }, DesignTokens::secondary()));
    intro->setAlignment(Qt::AlignCenter);
    // A wrapped text needs its width given: at most 380 points, centred.
    intro->setFixedWidth(380);
    // The height the wrapped text needs at 380 points becomes the minimum, so that the stretches
    // around it cannot squeeze away its last line. It is measured once, after text and width are
    // set; a text changed later would have to be measured again.
    intro->setMinimumHeight(intro->heightForWidth(380));
    column->addWidget(intro, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* features = new QHBoxLayout;
    features->setSpacing(32);
    features->addStretch(1);
    const QList<std::pair<QString, QString>> items = { { QStringLiteral("doc.text"), QStringLiteral("Rechnungen") },
        { QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("Angebote") },
        { QStringLiteral("chart.bar"), QStringLiteral("Dashboard") } };
    for (const auto& [symbolName, label] : items) {
        auto* item = new QVBoxLayout;
        item->setSpacing(6);
        item->addWidget(new SymbolView(symbolName, { TextStyle::Title2 }, DesignTokens::blue()), 0, Qt::AlignHCenter);
        item->addWidget(new StyledLabel(LocalizedStrings::text(label), { TextStyle::Caption }, DesignTokens::secondary()), 0,
            Qt::AlignHCenter);
        features->addLayout(item);
    }
    features->addStretch(1);
    features->setContentsMargins(0, 0, 0, 8);
    column->addLayout(features);
    column->addStretch(1);

    // The restore button exists only when the presenter supplies a way to make the restore view.
    // chooseBackup() tests the same option again before it calls it.
    if (m_options.makeRestoreView) {
        auto* restore = new QVBoxLayout;
        restore->setSpacing(4);
        m_restoreButton = new QPushButton(SymbolIcon::icon(QStringLiteral("arrow.counterclockwise"), DesignTokens::accent()),
            text("backup.onboarding.restore"));
        m_restoreButton->setObjectName(QStringLiteral("onboardingRestore"));
        m_restoreButton->setFlat(true);
        m_restoreButton->setAutoDefault(false);
        m_restoreButton->setCursor(Qt::PointingHandCursor);
        m_restoreButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(DesignTokens::accent().name()));
        connect(m_restoreButton, &QPushButton::clicked, this, &OnboardingView::openBackupDialog);
        restore->addWidget(m_restoreButton, 0, Qt::AlignHCenter);
        auto* hint = FormPieces::wrapped(new StyledLabel(text("backup.onboarding.hint"), { TextStyle::Caption }, DesignTokens::secondary()));
        hint->setAlignment(Qt::AlignCenter);
        hint->setFixedWidth(380);
        hint->setMinimumHeight(hint->heightForWidth(380));
        restore->addWidget(hint, 0, Qt::AlignHCenter);
        column->addLayout(restore);
    }
    return page;
}

// Ties one text box to one member of the form. The member pointer is read once to fill the box and
// then written on each change. The name serves as object name and as key in m_fields, so it must
// be unique: a second field of the same name would replace the first one's entry, and refresh()
// would no longer update the first one's problem line. Without a checked field there is no problem
// line.
QWidget* OnboardingView::boundField(
    const QString& name, const QString& title, QString OnboardingForm::* member, std::optional<Field> checked)
{
    // The caption above the box keeps saying what a filled field holds.
    auto* field = new ModernTextField(title, QString());
    field->setObjectName(name);
    // The text is set before textChanged is connected, so a value the form already holds does not
    // count as touched and is not written back.
    field->setText(m_wizard.form().*member);
    FieldParts parts;
    parts.field = field;
    // The flag is set before the form is edited, because refresh(), which follows the wizard's
    // changed signal, reads it to decide whether a problem may be shown. Set afterwards, the first
    // problem could be missed until the next refresh.
    connect(field, &ModernTextField::textChanged, this, [this, member, name](const QString& value) {
        m_fields[name].touched = true;
        m_wizard.editForm([&](OnboardingForm& form) { form.*member = value; });
    });
    // Finishing a field does not change the form, so the wizard's changed signal cannot be relied
    // on here and refresh() is called directly.
    connect(field->lineEdit(), &QLineEdit::editingFinished, this, [this, name] {
        m_fields[name].touched = true;
        refresh();
    });
    if (checked) {
        parts.checked = checked;
        // The field's own line says what is wrong: a missing or impossible value in the colour of a
        // refusal, an unusual identifier in that of a question, with the room of every text it may
        // show kept from the start.
        const QStringList problems = OnboardingForm::possibleProblems(*checked);
        if (const std::optional<IdentifierChecks::Kind> kind = identifierKind(*checked))
            IdentifierHints::prepare(field, *kind, problems);
        else
            field->keepHintRoomFor(problems);
        // The problem line is recorded together with the checked field. refresh() takes the
        // presence of the line as proof that the check is there too. The line is named after its
        // field, so that of "iban" is called "ibanProblem".
        parts.problem = field->hintLine();
        parts.problem->setObjectName(name + QStringLiteral("Problem"));
        parts.problem->setProperty(problemProperty, true);
    }
    // The parts are local and stored once they are complete. The handlers above therefore capture
    // the name and look the entry up when they run.
    m_fields.insert(name, parts);
    return field;
}

QWidget* OnboardingView::buildCompany()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingCompany"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    column->addWidget(sectionHeader(QStringLiteral("Unternehmen"), QStringLiteral("Geben Sie Ihre Firmendaten ein.")));
    column->addWidget(FormPieces::column({ boundField(QStringLiteral("companyName"), QStringLiteral("Firmenname (optional)"),
                                     &OnboardingForm::companyName),
                                   rowOf({ boundField(QStringLiteral("ownerFirstName"), QStringLiteral("Vorname"),
                                               &OnboardingForm::ownerFirstName),
                                       boundField(QStringLiteral("ownerLastName"), QStringLiteral("Nachname *"),
                                           &OnboardingForm::ownerLastName, Field::ownerLastName) },
                                       12) },
        12));

    column->addWidget(sectionHeader(QStringLiteral("Adresse"), QStringLiteral("Wird auf Ihren Rechnungen angezeigt.")));
    QWidget* postalCode = boundField(
        QStringLiteral("postalCode"), QStringLiteral("PLZ *"), &OnboardingForm::postalCode, Field::postalCode);
    // This has to come before rowOf() below, which reads the maximum width to decide that the box
    // does not stretch.
    postalCode->setFixedWidth(120);
    auto* countryRow = new QWidget;
    auto* countryLayout = new QHBoxLayout(countryRow);
    countryLayout->setContentsMargins(0, 0, 0, 0);
    countryLayout->addWidget(new StyledLabel(text("Land"), { TextStyle::Body }, DesignTokens::secondary()));
    countryLayout->addStretch(1);
    // The callback reads the form's country as it fills the menu, so the check mark matches the
    // choice at that moment. A pick goes into the form alone; the picker's own flag and name are
    // written by refresh().
    m_countryPicker = new PickerMenuFace(QString(), [this](QMenu& menu) {
        for (CompanyCountry country : CompanyCountry::allCases()) {
            QAction* action = menu.addAction(country.flag() + QLatin1Char(' ') + country.displayName());
            action->setObjectName(country.rawValue());
            action->setCheckable(true);
            action->setChecked(country == m_wizard.form().country);
            connect(action, &QAction::triggered, this,
                [this, country] { m_wizard.editForm([&](OnboardingForm& form) { form.country = country; }); });
        }
    });
    m_countryPicker->setObjectName(QStringLiteral("countryPicker"));
    m_countryPicker->setMinimumWidth(200);
    countryLayout->addWidget(m_countryPicker);
    column->addWidget(FormPieces::column({ boundField(QStringLiteral("street"), QStringLiteral("Straße und Hausnummer *"),
                                     &OnboardingForm::street, Field::street),
                                   rowOf({ postalCode,
                                       boundField(QStringLiteral("city"), QStringLiteral("Ort *"), &OnboardingForm::city,
                                           Field::city) },
                                       12),
                                   countryRow },
        12));

    column->addWidget(sectionHeader(QStringLiteral("Kontakt"), QStringLiteral("onboarding.contact.subtitle")));
    column->addWidget(FormPieces::column(
        { boundField(QStringLiteral("email"), QStringLiteral("E-Mail"), &OnboardingForm::email, Field::email),
            boundField(QStringLiteral("phone"), QStringLiteral("Telefon"), &OnboardingForm::phone, Field::phone) },
        12));

    column->addWidget(sectionHeader(QStringLiteral("Logo"), QStringLiteral("Optional – erscheint oben rechts auf Ihren Dokumenten.")));
    auto* logoRow = new QWidget;
    auto* logoLayout = new QHBoxLayout(logoRow);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->setSpacing(12);
    // The preview starts empty and hidden, and the button beside it starts without a caption.
    // refresh() sets both from the wizard's logo data and also decides whether the button for
    // removing the logo is shown.
    m_logoPreview = new QLabel;
    m_logoPreview->setObjectName(QStringLiteral("logoPreview"));
    m_logoPreview->hide();
    logoLayout->addWidget(m_logoPreview, 0, Qt::AlignVCenter);
    m_logoButton = new QPushButton(SymbolIcon::icon(QStringLiteral("photo"), DesignTokens::primary()), QString());
    m_logoButton->setObjectName(QStringLiteral("logoButton"));
    m_logoButton->setAutoDefault(false);
    m_logoButton->setCursor(Qt::PointingHandCursor);
    m_logoButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    connect(m_logoButton, &QPushButton::clicked, this, &OnboardingView::openLogoDialog);
    logoLayout->addWidget(m_logoButton, 0, Qt::AlignVCenter);
    m_logoRemove = new QPushButton(text("Entfernen"));
    m_logoRemove->setObjectName(QStringLiteral("logoRemove"));
    m_logoRemove->setAutoDefault(false);
    m_logoRemove->setCursor(Qt::PointingHandCursor);
    m_logoRemove->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Destructive));
    connect(m_logoRemove, &QPushButton::clicked, this, &OnboardingView::removeLogo);
    logoLayout->addWidget(m_logoRemove, 0, Qt::AlignVCenter);
    logoLayout->addStretch(1);
    column->addWidget(logoRow);
    return page;
}

QWidget* OnboardingView::buildTax()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingTax"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeader(QStringLiteral("Besteuerungsart"), QStringLiteral("Wählen Sie Ihre Besteuerungsform.")));
    auto* cards = new QWidget;
    m_taxCardColumn = new QVBoxLayout(cards);
    m_taxCardColumn->setContentsMargins(0, 0, 0, 0);
    m_taxCardColumn->setSpacing(8);
    // One binding is shared by the tax cards, which are not made here because they depend on the
    // country. refresh() has rebuildTaxStep() create them as soon as m_taxCardColumn is set.
    m_taxSelection = new SelectionBinding({}, this);
    connect(m_taxSelection, &SelectionBinding::valueChanged, this, [this](const QVariant& value) {
        // An invalid value means that no card is marked, which refresh() sets when the country
        // does not offer the selected choice. Without this test, toInt() would turn it into 0 and
        // the form would receive a choice nobody made.
        if (!value.isValid())
            return;
        const auto choice = TaxModeChoice(TaxModeChoice::Value(value.toInt()));
        m_wizard.editForm([&](OnboardingForm& form) { form.selectTaxChoice(choice); });
    });
    column->addWidget(cards);

    // The subtitle follows the country, so the header is built here.
    auto* idHeader = new QWidget;
    auto* idHeaderColumn = new QVBoxLayout(idHeader);
    idHeaderColumn->setContentsMargins(0, 0, 0, 0);
    idHeaderColumn->setSpacing(4);
    idHeaderColumn->addWidget(FormPieces::wrapped(new StyledLabel(text("Steuerliche Angaben"), { TextStyle::Title3, QFont::DemiBold },
        DesignTokens::primary())));
    // The label stays empty until refresh() writes the subtitle for the chosen country.
    m_taxIDSubtitle = FormPieces::wrapped(new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary()));
    idHeaderColumn->addWidget(m_taxIDSubtitle);
    column->addWidget(idHeader);

    // The captions name the country's numbers once a country is chosen.
    m_taxNumberRow
        = boundField(QStringLiteral("taxNumber"), QStringLiteral("Steuernummer"), &OnboardingForm::taxNumber, Field::taxNumber);
    column->addWidget(FormPieces::column({ m_taxNumberRow,
                                             boundField(QStringLiteral("vatID"), QStringLiteral("USt-IdNr."),
                                                 &OnboardingForm::vatID, Field::vatID) },
        12));
    return page;
}

QWidget* OnboardingView::buildBank()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingBank"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeader(
        QStringLiteral("Bankverbindung"), QStringLiteral("Wird auf Ihren Rechnungen angezeigt, damit Kunden überweisen können.")));
    QWidget* iban = boundField(QStringLiteral("iban"), QStringLiteral("IBAN"), &OnboardingForm::iban, Field::iban);
    // boundField() returns a plain QWidget, so the typed field is taken from the entry which that
    // call has just stored in m_fields.
    ModernTextField* ibanField = m_fields.value(QStringLiteral("iban")).field;
    // The hint judges leniently while the IBAN is being typed, strictly once the field is left.
    connect(ibanField->lineEdit(), &QLineEdit::textEdited, this, [this] { m_ibanEditing = true; });
    // boundField() has already connected this signal to a refresh(), and Qt runs connections in
    // the order they were made. That first refresh still sees m_ibanEditing as true and judges
    // leniently. The flag is cleared here and the second refresh applies the strict check.
    connect(ibanField->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_ibanEditing = false;
        refresh();
    });
    column->addWidget(FormPieces::column(
        { iban,
            boundField(QStringLiteral("bic"), QStringLiteral("BIC"), &OnboardingForm::bic, Field::bic),
            boundField(QStringLiteral("bankName"), QStringLiteral("Bankname"), &OnboardingForm::bankName),
            boundField(
                QStringLiteral("accountHolder"), QStringLiteral("Kontoinhaber"), &OnboardingForm::accountHolder) },
        12));
    QWidget* info = infoLine(QStringLiteral("info.circle"),
        QStringLiteral("Sie können diese Angaben später in den Einstellungen ändern."), DesignTokens::secondary());
    info->setContentsMargins(0, 8, 0, 0);
    column->addWidget(info);
    return page;
}

QWidget* OnboardingView::buildDefaults()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingDefaults"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeader(QStringLiteral("company.add.defaults.title"), QStringLiteral("company.add.defaults.subtitle")));
    // Without an active company there is nothing to copy from, and the toggle is left out.
    // Otherwise it starts with the wizard's own setting and reports changes straight back to the
    // wizard.
    if (const CompanyProfile* active = m_activeCompany.profile()) {
        const QString name = ActiveCompany::makeEntry(*active).name;
        m_copyToggle = new ModernToggle(LocalizedStrings::format(QStringLiteral("company.add.copySettings %@"), { name }),
            QStringLiteral("company.add.copySettings.detail"), QString(), m_wizard.copiesSettings());
        m_copyToggle->setObjectName(QStringLiteral("copySettings"));
        connect(m_copyToggle, &ModernToggle::isOnChanged, &m_wizard, &OnboardingWizard::setCopiesSettings);
        column->addWidget(m_copyToggle);
    }
    auto* number = new QWidget;
    auto* numberColumn = new QVBoxLayout(number);
    numberColumn->setContentsMargins(0, 0, 0, 0);
    numberColumn->setSpacing(6);
    numberColumn->addWidget(new StyledLabel(text("company.add.nextInvoiceNumber"), { TextStyle::Subheadline, QFont::Medium },
        DesignTokens::primary()));
    // The number is not a member of OnboardingForm, so boundField() cannot tie it. The text goes
    // to the wizard as typed, and the hint is set by the handler below instead of by refresh().
    auto* field = new ModernTextField(QString(), QStringLiteral("1"));
    field->setObjectName(QStringLiteral("nextInvoiceNumber"));
    // The box is narrow; the line beneath it has the column's width, so that the refusal reads in one
    // line where it can.
    field->box()->setMaximumWidth(160);
    field->layout()->setAlignment(field->box(), Qt::AlignLeft);
    // The refusal below keeps its room, in either way of writing the largest number, so that the
    // caption beneath does not move.
    QStringList refusals;
    for (const AmountInput::Notation notation : { AmountInput::Notation::german, AmountInput::Notation::swiss })
        refusals.append(LocalizedStrings::format(QStringLiteral("company.add.nextInvoiceNumber.invalid %@"),
            { AmountInput::quantityText(double(OnboardingWizard::largestNextInvoiceNumber), notation) }));
    field->keepHintRoomFor(refusals);
    connect(field, &ModernTextField::textChanged, &m_wizard, &OnboardingWizard::setNextInvoiceNumberText);
    // A greyed button alone does not say what is wrong with the number.
    connect(field, &ModernTextField::textChanged, field, [this, field](const QString& typed) {
        // A blank box counts as readable, so emptying it removes the refusal. Any other text has
        // to be accepted by the wizard's own parser, which keeps the hint and the stored number
        // under one rule.
        const bool readable = typed.trimmed().isEmpty() || OnboardingWizard::parseNextInvoiceNumber(typed).has_value();
        field->setHint(readable
                ? std::nullopt
                : std::optional(LocalizedStrings::format(
                    QStringLiteral("company.add.nextInvoiceNumber.invalid %@"), { largestNextNumberText() })));
    });
    // The entry makes the field reachable through textField(). No problem line is recorded in it,
    // so refresh() passes over it and leaves its hint alone.
    FieldParts parts;
    parts.field = field;
    m_fields.insert(QStringLiteral("nextInvoiceNumber"), parts);
    numberColumn->addWidget(field);
    // The caption names the largest number in the notation of the chosen country, so refresh()
    // fills it in.
    m_nextNumberCaption = new StyledLabel(QString(), { TextStyle::Caption }, DesignTokens::secondary());
    numberColumn->addWidget(FormPieces::wrapped(m_nextNumberCaption));
    column->addWidget(number);
    return page;
}

// refresh() calls this on each run, so it returns at once unless the country differs from the one
// the cards were made for. Without that stop, the cards would be replaced on each keystroke in the
// wizard.
void OnboardingView::rebuildTaxStep()
{
    const CompanyCountry country = m_wizard.form().country;
    if (m_taxCardsCountry == country)
        return;
    m_taxCardsCountry = country;
    // deleteLater() takes effect only when control returns to the event loop, so the old cards are
    // hidden first and do not stand beside the new ones until then. Deleting them later also
    // allows a rebuild while one of them is still handling an event.
    for (ModernOptionCard* card : std::as_const(m_taxCards)) {
        card->hide();
        card->deleteLater();
    }
    m_taxCards.clear();
    for (TaxModeChoice choice : m_wizard.form().taxChoices()) {
        // The choice's integer value identifies the card in the shared binding. refresh() marks a
        // card with the same integer, and the handler in buildTax() turns it back into a choice,
        // so the three conversions must stay alike.
        auto* card = new ModernOptionCard(choice.displayName(country), choice.notePreview(country).value_or(QString()),
            QString(), int(TaxModeChoice::Value(choice)), m_taxSelection);
        card->setObjectName(choice.rawValue());
        m_taxCardColumn->addWidget(card);
        m_taxCards.append(card);
    }
    // The pointers are used without a test. That holds because buildTax() creates both tax fields
    // along with m_taxCardColumn, and refresh() comes here only when that column is set.
    ModernTextField* taxNumber = m_fields.value(QStringLiteral("taxNumber")).field;
    taxNumber->caption()->setText(country.taxNumberLabel());
    taxNumber->lineEdit()->setPlaceholderText(examplePlaceholder(country.taxNumberLabel(), OnboardingForm::taxNumberExample(country)));
    ModernTextField* vatID = m_fields.value(QStringLiteral("vatID")).field;
    vatID->caption()->setText(country.vatIDLabel());
    vatID->lineEdit()->setPlaceholderText(examplePlaceholder(country.vatIDLabel(), OnboardingForm::vatIDExample(country)));
}

// ---- Following the input --------------------------------------------------------------------------

QString OnboardingView::largestNextNumberText() const
{
    // Written as the company being set up will write its numbers.
    return AmountInput::quantityText(double(OnboardingWizard::largestNextInvoiceNumber),
        m_wizard.form().country == CompanyCountry::switzerland ? AmountInput::Notation::swiss
                                                               : AmountInput::Notation::german);
}

// Brings the screen in line with the form. It runs when the wizard reports a change, when a field
// is finished, after a step change and at the end of build(). Widgets that belong to one step are
// tested before use, because the wizard's steps() decide which pages exist; the primary button
// belongs to the footer and is always there.
void OnboardingView::refresh()
{
    const OnboardingForm& form = m_wizard.form();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        // Fields built without a check have neither a problem line nor a checked field, so going
        // on would dereference an empty optional.
        if (!it->problem)
            continue;
        const Field checked = *it->checked;
        // The IBAN is judged leniently while it is being typed, strictly once the field is left.
        const std::optional<QString> problem = checked == Field::iban
            ? BankAccountHints::validateIBAN(form.iban, m_ibanEditing)
            : form.problem(checked);
        const QList<IdentifierChecks::Field> identifier = form.identifierFields({ checked });
        // The form's own problem takes precedence, and the shared check is asked only when there
        // is none. A finding therefore implies that the identifier list is not empty, which the
        // call of first() in the last branch below depends on.
        const std::optional<QString> finding
            = problem || identifier.isEmpty() ? std::nullopt : IdentifierChecks::hint(identifier.first());
        // A required field is named once the user has been in it; a wrong identifier at once.
        const bool identifies = checked == Field::vatID || checked == Field::taxNumber || checked == Field::iban;
        // A street that is still empty and untouched has a problem but shows nothing. Once
        // something has been typed and deleted again, touched is true and the refusal appears. A
        // wrong IBAN is shown without waiting for touched.
        const bool shows = (problem || finding) && (it->touched || identifies);
        // This is read before setHint() can change the line's state. Only a line that was hidden
        // until now is scrolled to; otherwise the page would jump with each further keystroke in a
        // field that is still wrong. isHidden() reads the line's own flag, so the result does not
        // depend on its page being in front.
        const bool appears = shows && it->problem->isHidden();
        if (!shows)
            it->field->setHint(std::nullopt);
        else if (problem)
            it->field->setHint(problem, CaptionedField::HintKind::refusal);
        else
            IdentifierHints::show(it->field, identifier.first().kind, finding);
        if (appears)
            scrollIntoView(it->field, it->problem);
    }
    if (m_countryPicker)
        m_countryPicker->setChoice(form.country.flag(), form.country.displayName(), false);
    if (m_nextNumberCaption)
        m_nextNumberCaption->setText(LocalizedStrings::format(
            QStringLiteral("company.add.nextInvoiceNumber.hint %@"), { largestNextNumberText() }));
    if (m_logoButton) {
        const std::optional<QByteArray>& logo = m_wizard.logoData();
        // The pixmap stays null without a logo and also when the stored bytes cannot be decoded.
        // In the second case the preview is hidden while the button for removing the logo remains,
        // because that one follows the data itself.
        QPixmap pixmap;
        if (logo)
            pixmap.loadFromData(*logo);
        if (!pixmap.isNull()) {
            const qreal ratio = devicePixelRatioF();
            // The logo is shown at most 60 points high and is not enlarged beyond its pixel height
            // in points. At a device pixel ratio of 2, a logo 200 pixels high becomes 60 * 2 = 120
            // pixels, shown as 60 points; one of 40 pixels becomes 80 pixels, shown as 40 points.
            QPixmap scaled = pixmap.scaledToHeight(qRound(qMin(60, pixmap.height()) * ratio), Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(ratio);
            m_logoPreview->setPixmap(scaled);
        }
        m_logoPreview->setVisible(!pixmap.isNull());
        m_logoButton->setText(logoButtonTitle());
        m_logoRemove->setVisible(logo.has_value());
    }
    if (m_taxCardColumn) {
        // The cards are brought up to date first, so that the selection set below meets the cards
        // of the current country.
        rebuildTaxStep();
        const TaxModeChoice selected = form.selectedTaxChoice();
        // A choice the country does not offer marks no card.
        m_taxSelection->setValue(form.taxChoices().contains(selected) ? QVariant(int(TaxModeChoice::Value(selected))) : QVariant());
        m_taxIDSubtitle->setText(taxIDSubtitle());
        // This hides the field alone. Whatever was typed into it stays in the form.
        m_taxNumberRow->setVisible(form.showsTaxNumberField());
    }
    m_primary->setEnabled(m_wizard.canProceed());
}

void OnboardingView::stepChanged()
{
    const int index = m_wizard.currentStep();
    // The page is switched before anything else, because currentPage() is used below to find the
    // box that gets the focus.
    m_pages->setCurrentIndex(index);
    m_counter->setText(stepCounterText());
    // The capsules up to and including the current step are filled. At index 1 of five steps,
    // capsules 0 and 1 have the accent colour and 2 to 4 are faded.
    for (qsizetype i = 0; i < m_capsules.size(); ++i)
        m_capsules.at(i)->setFill(
            i <= index ? DesignTokens::accent() : DesignTokens::withOpacity(DesignTokens::secondary(), 0.3));
    m_back->setVisible(index >= 1);
    if (!m_wizard.isLastStep())
        m_primary->setText(text("Weiter"));
    else if (m_wizard.purpose() == Purpose::initialSetup)
        m_primary->setText(text("Einrichtung abschließen"));
    else
        m_primary->setText(text("company.add.finish"));
    // The devices are loaded when the step is reached, and again on each return to it, rather than
    // when its page is built.
    if (m_wizard.activeStep() == Step::devices && m_deviceStep)
        m_deviceStep->loadDevices();
    // Whether the wizard can proceed is asked again for the new step. This also comes before the
    // focus is set, since it may show or hide the tax number field that the search below looks at.
    refresh();
    // The first field of a page takes the keyboard.
    if (QWidget* page = currentPage()) {
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            // isVisibleTo() asks whether the box would be visible if the page were. isVisible()
            // would be false for each box during construction, when the view is not on screen yet,
            // and no field would get the focus. Boxes in a hidden field are still skipped.
            if (edit->isVisibleTo(page)) {
                // With the tab reason, a line edit selects its whole text on receiving the focus,
                // so typing replaces a value that is already there.
                edit->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

// ---- Actions --------------------------------------------------------------------------------------

void OnboardingView::primaryTapped()
{
    // The confirmation's callback calls this method directly, without passing the button's enabled
    // state, so the condition is tested again here.
    if (!m_wizard.canProceed())
        return;
    // The last step has no next page to advance to, so its unconfirmed findings are looked up here
    // before anything is saved. On the earlier steps advance() reports them through its outcome.
    if (m_wizard.isLastStep()) {
        if (!m_wizard.unconfirmedFindings(m_wizard.activeStep()).isEmpty())
            showIdentifierConfirmation();
        else
            finish();
        return;
    }
    // advance() tells which question has to be answered first, if there is one. Any other outcome
    // needs nothing more here, because a change of step arrives through currentStepChanged.
    const OnboardingWizard::AdvanceOutcome outcome = m_wizard.advance();
    if (outcome == OnboardingWizard::AdvanceOutcome::needsIdentifierConfirmation)
        showIdentifierConfirmation();
    else if (outcome == OnboardingWizard::AdvanceOutcome::needsTaxIDWarning)
        showTaxIDWarning();
}

void OnboardingView::showIdentifierConfirmation()
{
    // A further press while the question is open must not put a second alert on top of it.
    if (m_identifierConfirmation)
        return;
    // The step is remembered, because the answer arrives later and confirms the findings of
    // exactly the step that was asked about.
    const OnboardingWizard::Step step = m_wizard.activeStep();
    m_identifierConfirmation = IdentifierAlerts::openConfirmation(
        m_wizard.unconfirmedFindings(step), text("identifier.confirm.keep"), this, this, [this, step](bool keep) {
            // The pointer is cleared before primaryTapped() runs below. If that call needs this
            // question again, the test at the top of the method would otherwise swallow it.
            m_identifierConfirmation = nullptr;
            // Declining leaves the step as it is for the user to correct. An answer is also
            // dropped when the wizard has moved to another step in the meantime.
            if (!keep || m_wizard.activeStep() != step)
                return;
            m_wizard.confirmFindings(step);
            // The step's other question (the missing identifier) may follow.
            primaryTapped();
        });
}

void OnboardingView::backTapped()
{
    m_wizard.goBack();
}

void OnboardingView::showTaxIDWarning()
{
    // As with the identifier question, one open alert is enough.
    if (m_taxWarning)
        return;
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("taxIDWarning");
    alert.text = text("Steuerliche Kennung fehlt");
    alert.informativeText = m_wizard.form().taxIDWarningMessage();
    alert.confirmTitle = text("onboarding.taxID.continueAnyway");
    alert.safeTitle = text("onboarding.taxID.fillIn");
    m_taxWarning = alert.open(this, this, [this](bool anyway) {
        // "Weiter" may ask again at once, before this alert is deleted.
        m_taxWarning = nullptr;
        // goForward() is used and not advance(), since advance() is what reported the missing
        // identifier and could raise the same question again. The other answer changes nothing,
        // and the user stays on the step to fill it in.
        if (anyway)
            m_wizard.goForward();
    });
}

void OnboardingView::finish()
{
    // The result holds either the new company's scope or an error, so value() may be read only
    // after the test below.
    const Result<CompanyScope> created = m_wizard.finish(m_context, m_activeCompany);
    if (!created) {
        // The wizard stays on its last step with every input kept; the user may try again.
        presentSaveFailureAlert(
            text("Speichern fehlgeschlagen"), saveFailureMessage(created.error(), AfterSaveFailure::InputKept));
        return;
    }
    // The purpose decides which callback is told. The first setup reports just that it is done,
    // while a further company hands over its scope. Both callbacks are optional, and the view does
    // not close itself in either case.
    if (m_wizard.purpose() == Purpose::initialSetup) {
        if (m_options.onFinished)
            m_options.onFinished();
    } else if (m_options.onCompanyCreated) {
        m_options.onCompanyCreated(created.value());
    }
}

void OnboardingView::openLogoDialog()
{
    // open() returns at once, so the dialog has to outlive this method: it is created on the heap
    // and deletes itself when closed. The window is its parent, which places the dialog in front
    // of it.
    auto* dialog = new QFileDialog(window(), text("Logo auswählen"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(text("Bilder") + QStringLiteral(" (*.png *.jpg *.jpeg *.heic *.heif *.svg *.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    FileDialogPlacement::place(*dialog, QStringLiteral("logo"));
    // The signal comes only when a file has been accepted. Cancelling the dialog leaves the
    // present logo as it is.
    connect(dialog, &QFileDialog::fileSelected, this, &OnboardingView::importLogo);
    dialog->open();
}

void OnboardingView::importLogo(const QString& path)
{
    // The one conversion every logo passes; anything that is not an image leaves the previous
    // logo in place.
    if (const Result<QByteArray> converted = LogoConversion::importLogoFile(path))
        m_wizard.setLogoData(converted.value());
}

void OnboardingView::removeLogo()
{
    m_wizard.setLogoData(std::nullopt);
}

void OnboardingView::openBackupDialog()
{
    // The dialog follows the same pattern as the one for the logo: it opens without blocking,
    // frees itself on closing and passes an accepted path on, here to chooseBackup().
    auto* dialog = new QFileDialog(window(), text("backup.onboarding.restore"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(text("Quorvel-Datensicherung") + QStringLiteral(" (*.twbackup)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    FileDialogPlacement::place(*dialog, QStringLiteral("backup"));
    connect(dialog, &QFileDialog::fileSelected, this, &OnboardingView::chooseBackup);
    dialog->open();
}

void OnboardingView::chooseBackup(const QString& path)
{
    // One restore view may be open at a time. A second one would overwrite the pointer, and
    // closeRestore() could then no longer remove the first.
    if (!m_options.makeRestoreView || m_restoreView || path.isEmpty())
        return;
    // The factory receives the path and the callback with which the restore view ends itself. It
    // may return null, in which case the wizard simply stays in front.
    m_restoreView = m_options.makeRestoreView(path, [this] { closeRestore(); });
    if (!m_restoreView)
        return;
    // Adding the view to the layout also makes it a child of this widget. The stacked layout does
    // not bring a newly added widget to the front by itself, so that takes the next call.
    m_body->addWidget(m_restoreView);
    m_body->setCurrentWidget(m_restoreView);
}

void OnboardingView::closeRestore()
{
    // The callback may arrive when the view has already been closed; a repeated call then does
    // nothing.
    if (!m_restoreView)
        return;
    // The wizard page is made current first, so that the layout does not have to choose a
    // replacement when the shown widget is taken out.
    m_body->setCurrentWidget(m_wizardPage);
    m_body->removeWidget(m_restoreView);
    // Removing a widget from a layout neither hides nor deletes it, so both follow here. The call
    // can come from inside the restore view itself, which is why deletion waits for the event
    // loop.
    m_restoreView->hide();
    m_restoreView->deleteLater();
    // With the pointer cleared, Return works the wizard's primary button again and chooseBackup()
    // accepts another file.
    m_restoreView = nullptr;
}

// ---- What the screen shows ------------------------------------------------------------------------

QString OnboardingView::titleText() const
{
    return m_title->text();
}

QString OnboardingView::stepCounterText() const
{
    // The wizard counts its steps from 0 and the text counts from 1, so index 0 of six steps reads
    // as step 1 of 6. The numbers are cast to match the %lld places of the pattern.
    return LocalizedStrings::format(QStringLiteral("Schritt %lld von %lld"),
        { qlonglong(m_wizard.currentStep() + 1), qlonglong(m_wizard.steps().size()) });
}

QWidget* OnboardingView::currentPage() const
{
    return m_pages->currentWidget();
}

ModernTextField* OnboardingView::textField(const QString& name) const
{
    // value() adds no entry for an unknown name, unlike the [] used in the handlers of
    // boundField().
    return m_fields.value(name).field;
}

QString OnboardingView::shownProblem(Field field) const
{
    // The IBAN is answered through its field's hint text, without a test of the line's visibility.
    if (field == Field::iban)
        return ibanHint();
    for (const FieldParts& parts : m_fields) {
        // An entry without a check holds an empty optional, which never equals a field. isHidden()
        // is used so that a problem is also reported while its page is not in front.
        if (parts.checked == field && parts.problem && !parts.problem->isHidden())
            return parts.problem->text();
    }
    return QString();
}

QString OnboardingView::taxIDSubtitle() const
{
    return m_wizard.form().country == CompanyCountry::switzerland ? text("onboarding.taxIDs.optional")
                                                                   : text("Mindestens eine Angabe ist erforderlich.");
}

QString OnboardingView::ibanHint() const
{
    // On a wizard without a bank step no such field has been entered, hence the test before use.
    const ModernTextField* field = m_fields.value(QStringLiteral("iban")).field;
    return field ? field->hintText() : QString();
}

bool OnboardingView::showsLogoPreview() const
{
    // This reads the flag that refresh() sets, so the answer does not depend on the company page
    // being in front.
    return m_logoPreview && !m_logoPreview->isHidden();
}

QString OnboardingView::logoButtonTitle() const
{
    // The caption follows the presence of the data, even when no preview can be drawn from it.
    return m_wizard.logoData() ? text("Logo ändern") : text("Logo auswählen");
}
