// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/formmain.h"

#include "attempts/accessibility.h"
#include "attempts/anagrameditor.h"
#include "attempts/attemptstatus.h"
#include "attempts/attempttabs.h"
#include "attempts/attempttext.h"
#include "attempts/colors.h"
#include "attempts/colortabcontrol.h"
#include "attempts/exporttext.h"
#include "attempts/formoverview.h"
#include "attempts/stopevents.h"
#include "config.h"
#include "fontstep.h"
#include "formconfig.h"
#include "window/dialogs.h"
#include "window/documentcommands.h"
#include "window/exportcommands.h"
#include "window/fileassociation.h"
#include "window/formabout.h"
#include "window/formshortcuts.h"
#include "words/formcomplete.h"
#include "words/formpersonalwords.h"
#include "attempts/letterboard.h"
#include "window/programicon.h"
#include "window/recentdocuments.h"
#include "attempts/sizetable.h"
#include "letters/tally.h"
#include "words/wordpanel.h"
#include "words/wordset.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <tuple>

namespace {

// The client area the window was laid out for; RestoreGeometry adds the menu bar's height to it
// and uses it whenever the settings hold no positive width or height.
constexpr int DesignedClientWidth = 1126;
constexpr int DesignedClientHeight = 525;
// The top pane's height when the settings hold no positive splitter value; RestoreGeometry clamps
// it like a stored one.
constexpr int DesignedTopHeight = 150;

// The system's monospaced font for both editors; ApplyTextSize later changes only its point size,
// so the family stays fixed-width.
QFont FixedFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// The "&" in ACaption makes Alt plus that letter move focus to ABuddy rather than to the label.
QLabel* BuddyLabel(const QString& AName, const QString& ACaption, QWidget* ABuddy, QWidget* AParent)
{
    auto* Label = new QLabel(ACaption, AParent);
    Label->setObjectName(AName);
    Label->setBuddy(ABuddy);
    return Label;
}

} // namespace

// FWords is built in the initializer because SetupWordPanel already needs it, and FormCreate runs
// last because it reads controls from SetupControls and actions such as mnuWordPanel that only
// SetupMenus creates.
TFormMain::TFormMain(TConfig& AConfig, TDialogs& ADialogs, const QString& AFileName,
                     QWidget* AParent, const std::string& ASystemWordList)
    : QMainWindow(AParent), FConfig(AConfig), FDialogs(ADialogs),
      FWords(new TWordSet(AConfig, ASystemWordList, this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Verbanto"));
    SetupControls();
    SetupMenus();
    FormCreate(AFileName);
}

TFormMain::~TFormMain()
{
    // The controls go after the engine; nothing they raise then may reach it.
    FStopEvents = true;
    FEngine->OnAnagramChanged = nullptr;
    // The overview reads the engine for as long as it is shown.
    delete dlgOverview;
}

// All tabs share the single page of tabCtrl, which holds the letter board above the anagram editor
// and the word panel; switching tabs changes what those controls show, not the controls
// themselves. SetupBottomPanel and SetupWordPanel must run after tabCtrl and splitWords exist,
// since they hang their widgets on them.
void TFormMain::SetupControls()
{
    InstallAccessibleInterfaces();
    split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("split"));
    // Neither pane can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    split->setHandleWidth(8);
    split->setOpaqueResize(true);
    split->addWidget(SetupTopPanel());

    tabCtrl = new TColorTabControl(split);
    tabCtrl->setObjectName(QStringLiteral("tabCtrl"));
    tabCtrl->SetTabWidth(180);
    auto* Page = new QVBoxLayout(tabCtrl->Page());
    Page->setContentsMargins(0, 0, 0, 0);
    Page->setSpacing(0);
    panData = new TLetterBoard(tabCtrl->Page());
    Page->addWidget(panData);
    splitWords = new QSplitter(Qt::Horizontal, tabCtrl->Page());
    splitWords->setObjectName(QStringLiteral("splitWords"));
    splitWords->setChildrenCollapsible(false);
    splitWords->setOpaqueResize(true);
    splitWords->addWidget(SetupBottomPanel());
    splitWords->addWidget(SetupWordPanel());
    // A wider window widens the editor; the panel keeps its width.
    splitWords->setStretchFactor(0, 1);
    splitWords->setStretchFactor(1, 0);
    Page->addWidget(splitWords, 1);
    split->addWidget(tabCtrl);
    // Only the tab area grows with the window; the sentence pane keeps its height.
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    connect(edtSentence, &QPlainTextEdit::textChanged, this, &TFormMain::edtSentenceChange);
    connect(edtAnagram, &QTextEdit::textChanged, this, &TFormMain::edtAnagramChange);
    // Its answer tells the editor whether the typed text goes in; edtAnagramKeyPress answers false
    // only after beeping and showing the refusal.
    edtAnagram->OnKeyPress = [this](const QString& AText) { return edtAnagramKeyPress(AText); };
    connect(panData, &TLetterBoard::letterPressed, this, &TFormMain::LabelsMouseDown);
    connect(panData, &TLetterBoard::letterReleased, this, &TFormMain::LabelsMouseUp);
    connect(tabCtrl, &TColorTabControl::changed, this, &TFormMain::tabCtrlChange);
    connect(tabCtrl, &TColorTabControl::tabEndDrag, this, &TFormMain::tabCtrlTabEndDrag);
    tabCtrl->OnCanClose = [this](int AIndex) { return tabCtrlCanCloseEx(AIndex); };
    tabCtrl->OnNewTabButtonClick = [this] { return tabCtrlNewTabButtonClick(); };
}

QWidget* TFormMain::SetupTopPanel()
{
    panTop = new QWidget(split);
    panTop->setObjectName(QStringLiteral("panTop"));
    edtSentence = new QPlainTextEdit(panTop);
    edtSentence->setObjectName(QStringLiteral("edtSentence"));
    edtSentence->setFont(FixedFont());
    edtSentence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus on instead of typing a tab character into the sentence.
    edtSentence->setTabChangesFocus(true);
    edtSentence->setPlaceholderText(QStringLiteral("Scrivi qui la frase da anagrammare"));
    auto* Layout = new QVBoxLayout(panTop);
    Layout->setContentsMargins(4, 7, 5, 6);
    Layout->setSpacing(6);
    Layout->addWidget(BuddyLabel(QStringLiteral("Label53"),
                                 QStringLiteral("F&rase da anagrammare:"), edtSentence, panTop));
    Layout->addWidget(edtSentence, 1);
    return panTop;
}

// chkAllowExcess turns off every check in edtAnagramKeyPress when ticked, so letters beyond the
// sentence's can be typed.
QWidget* TFormMain::SetupBottomPanel()
{
    auto* panBottom = new QWidget(tabCtrl->Page());
    panBottom->setObjectName(QStringLiteral("panBottom"));
    chkAllowExcess =
        new QCheckBox(QStringLiteral("C&onsenti l'inserimento di lettere in eccesso"), panBottom);
    chkAllowExcess->setObjectName(QStringLiteral("chkAllowExcess"));
    edtAnagram = new TAnagramEditor(panBottom);
    edtAnagram->setObjectName(QStringLiteral("edtAnagram"));
    edtAnagram->setFont(FixedFont());
    edtAnagram->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtAnagram->setTabChangesFocus(true);
    edtAnagram->setPlaceholderText(QStringLiteral("Scrivi qui l'anagramma"));
    auto* Layout = new QGridLayout(panBottom);
    Layout->setContentsMargins(4, 9, 5, 4);
    Layout->addWidget(
        BuddyLabel(QStringLiteral("Label54"), QStringLiteral("&Anagramma:"), edtAnagram, panBottom),
        0, 0);
    Layout->addWidget(chkAllowExcess, 0, 1, Qt::AlignRight);
    Layout->addWidget(edtAnagram, 1, 0, 1, 2);
    Layout->setRowStretch(1, 1);
    setTabOrder(chkAllowExcess, edtAnagram);

    // The action belongs to the window, not to any menu: edtAnagramContextMenu adds it to each
    // context menu it builds, and it starts disabled until a selection holds at least one word.
    mnuAddPersonalWord = new QAction(QStringLiteral("Aggiungi alle parole personali"), this);
    mnuAddPersonalWord->setObjectName(QStringLiteral("mnuAddPersonalWord"));
    mnuAddPersonalWord->setEnabled(false);
    edtAnagram->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtAnagram, &QWidget::customContextMenuRequested, this,
            &TFormMain::edtAnagramContextMenu);
    // The enabled state follows the selection here and is computed again when the context menu
    // opens.
    connect(edtAnagram, &QTextEdit::selectionChanged, this,
            [this] { mnuAddPersonalWord->setEnabled(!edtAnagram->SelectedWords().isEmpty()); });
    connect(mnuAddPersonalWord, &QAction::triggered, this, &TFormMain::mnuAddPersonalWordClick);
    return panBottom;
}

QWidget* TFormMain::SetupWordPanel()
{
    // Choosing a word types it into the attempt and returns focus there; excluding one goes to the
    // word set as UTF-16, and any failure the word set reports is shown as an error box.
    panWords = new TWordPanel(*FWords, splitWords);
    connect(panWords, &TWordPanel::wordChosen, this, [this](const QString& AWord) {
        edtAnagram->InsertWord(AWord);
        edtAnagram->setFocus();
    });
    connect(panWords, &TWordPanel::excludeRequested, this,
            [this](const QString& AWord) { FWords->ExcludePersonalWord(AWord.toStdU16String()); });
    connect(FWords, &TWordSet::failed, this,
            [this](const QString& AMessage) { FDialogs.ShowError(this, AMessage); });
    return panWords;
}

// AName becomes the action's object name, by which other code can find it.
QAction* TFormMain::AddAction(QMenu* AMenu, const char* AName, const QString& ACaption,
                              const QKeySequence& AShortcut)
{
    QAction* Action = AMenu->addAction(ACaption);
    Action->setObjectName(QLatin1String(AName));
    Action->setShortcut(AShortcut);
    return Action;
}

// Several handlers here reach FCommands, FAttempts or FEngine, which FormCreate creates only after
// this runs; they are read when an action is triggered, never while the menus are built.
void TFormMain::SetupMenus()
{
    QMenu* File = menuBar()->addMenu(QStringLiteral("&File"));
    File->setObjectName(QStringLiteral("mnuFile"));
    connect(AddAction(File, "mnuNew", QStringLiteral("&Nuovo"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &TFormMain::mnuNewClick);
    connect(AddAction(File, "mnuOpen", QStringLiteral("A&pri"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &TFormMain::mnuOpenClick);
    connect(
        AddAction(File, "mnuSave", QStringLiteral("&Salva"), QKeySequence(Qt::CTRL | Qt::Key_S)),
        &QAction::triggered, this, &TFormMain::mnuSaveClick);
    connect(AddAction(File, "mnuSaveas", QStringLiteral("Salva con n&ome..."),
                      QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &TFormMain::mnuSaveasClick);
    connect(AddAction(File, "mnuExport", QStringLiteral("&Esporta..."),
                      QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &TFormMain::mnuExportClick);
    connect(AddAction(File, "mnuPrint", QStringLiteral("S&tampa..."),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)),
            &QAction::triggered, this, &TFormMain::mnuPrintClick);
    QMenu* Recent = File->addMenu(QStringLiteral("Documenti &recenti"));
    Recent->setObjectName(QStringLiteral("mnuRecent"));
    FRecent = new TRecentDocuments(FConfig, *Recent);
    // Opening a recent document goes through the same commands as File > Apri, so unsaved changes
    // are handled the same way.
    connect(FRecent, &TRecentDocuments::openRequested, this,
            [this](const QString& AFileName) { FCommands->OpenChosen(AFileName); });
    File->addSeparator();
    connect(AddAction(File, "mnuOptions", QStringLiteral("Op&zioni"), QKeySequence(Qt::Key_F10)),
            &QAction::triggered, this, &TFormMain::mnuOptionsClick);
    File->addSeparator();
    connect(AddAction(File, "mnuInfo", QStringLiteral("&Informazioni...")), &QAction::triggered,
            this, [this] { ShowAbout(this, FConfig.FontSize()); });
    File->addSeparator();
    // close() goes through closeEvent, so Esci asks about unsaved changes just as the title bar's
    // button does.
    connect(AddAction(File, "mnuClose", QStringLiteral("Es&ci")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* Edit = menuBar()->addMenu(QStringLiteral("&Modifica"));
    Edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(AddAction(Edit, "mnuCopyAsPair",
                      QStringLiteral("Copia come \u00ABsoggetto = anagramma\u00BB"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)),
            &QAction::triggered, this, &TFormMain::mnuCopyAsPairClick);

    QMenu* Attempts = menuBar()->addMenu(QStringLiteral("&Schede"));
    Attempts->setObjectName(QStringLiteral("mnuTabs"));
    connect(AddAction(Attempts, "mnuCloseTab", QStringLiteral("&Chiudi la scheda"),
                      QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, this, [this] { tabCtrl->CloseTab(tabCtrl->ActiveIndex()); });
    connect(AddAction(Attempts, "mnuDuplicateTab", QStringLiteral("&Duplica la scheda"),
                      QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, [this] { FAttempts->DuplicateTab(); });
    Attempts->addSeparator();
    QAction* Next = AddAction(Attempts, "mnuNextTab", QStringLiteral("Scheda s&uccessiva"));
    Next->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    connect(Next, &QAction::triggered, this, [this] { tabCtrl->Step(1); });
    QAction* Previous = AddAction(Attempts, "mnuPrevTab", QStringLiteral("Scheda p&recedente"));
    // Qt reports Shift+Tab as Key_Backtab, so both forms are listed for the chord to match either
    // way.
    Previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                            QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    connect(Previous, &QAction::triggered, this, [this] { tabCtrl->Step(-1); });
    // Moving a tab by keyboard, as a drag does; kept off the menu, beside it.
    for (const auto& [Name, Caption, Key, Delta] :
         {std::tuple{"actMoveTabLeft", "Sposta la scheda a sinistra", Qt::Key_PageUp, -1},
          std::tuple{"actMoveTabRight", "Sposta la scheda a destra", Qt::Key_PageDown, 1}}) {
        // Added to the window itself, the action's shortcut works wherever focus is in the window
        // without showing in any menu.
        auto* Move = new QAction(QString::fromUtf8(Caption), this);
        Move->setObjectName(QLatin1String(Name));
        Move->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Key));
        addAction(Move);
        // Delta names an element of the temporary list that ends with the loop, so its value is
        // copied into the lambda.
        connect(Move, &QAction::triggered, this,
                [this, Step = Delta] { FAttempts->MoveActiveTab(Step); });
    }

    QMenu* Utilities = menuBar()->addMenu(QStringLiteral("U&tilit\u00E0"));
    Utilities->setObjectName(QStringLiteral("mnuUtilities"));
    connect(AddAction(Utilities, "mnuShuffle", QStringLiteral("&Rimescola le lettere residue"),
                      QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, [this] { FEngine->Shuffle(); });
    connect(AddAction(Utilities, "mnuSort",
                      QStringLiteral("&Ordina alfabeticamente le lettere residue"),
                      QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] { FEngine->Sort(); });
    Utilities->addSeparator();
    mnuWordPanel = AddAction(Utilities, "mnuWordPanel", QStringLiteral("Mostra le &parole"),
                             QKeySequence(Qt::Key_F9));
    mnuWordPanel->setCheckable(true);
    // triggered carries the new checked state, which becomes mnuWordPanelClick's AShown.
    connect(mnuWordPanel, &QAction::triggered, this, &TFormMain::mnuWordPanelClick);
    connect(AddAction(Utilities, "mnuComplete", QStringLiteral("&Completa l'anagramma..."),
                      QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, &TFormMain::mnuCompleteClick);
    connect(AddAction(Utilities, "mnuPersonalWords", QStringLiteral("P&arole personali...")),
            &QAction::triggered, this, &TFormMain::mnuPersonalWordsClick);
    connect(AddAction(Utilities, "mnuOverview", QStringLiteral("Pa&noramica dei tentativi"),
                      QKeySequence(Qt::Key_F11)),
            &QAction::triggered, this, &TFormMain::mnuOverviewClick);
    Utilities->addSeparator();
    connect(AddAction(Utilities, "mnuAddAssociation",
                      QStringLiteral("A&ssocia questo programma con i file *.vbf")),
            &QAction::triggered, this, [this] {
                // The running executable's full path is what the association writes into the
                // desktop entry's Exec line.
                mnuAddAssociationClick(this, FDialogs, QCoreApplication::applicationFilePath());
            });
    connect(AddAction(Utilities, "mnuDeleteAssociation",
                      QStringLiteral("E&limina l'associazione con i file *.vbf")),
            &QAction::triggered, this, [this] {
                mnuDeleteAssociationClick(this, FDialogs, QCoreApplication::applicationFilePath());
            });

    QMenu* Help = menuBar()->addMenu(QStringLiteral("&?"));
    Help->setObjectName(QStringLiteral("mnuHelp"));
    connect(AddAction(Help, "mnuShortcuts", QStringLiteral("&Scorciatoie da tastiera")),
            &QAction::triggered, this, [this] {
                // Not modal: it may stay open while the keys are tried.
                auto* Form = new TFormShortcuts(*menuBar(), this);
                // Each open makes a new window that frees itself when closed.
                Form->setAttribute(Qt::WA_DeleteOnClose);
                Form->show();
            });
}

// Settings go to the controls first, then the engine and its callbacks, the tabs, the document and
// export commands, and last the window's size; a file given on the command line is opened only
// when everything is in place.
void TFormMain::FormCreate(const QString& AFileName)
{
    // Both patterns must be set before FAttempts is built, as it is handed FormatTabCaption.
    FRemoveCrLf.setPattern(QStringLiteral("[\\r\\n]+"));
    FNormalizeSpaces.setPattern(QStringLiteral("\\s+"));
    // Connected to this window, so they go with it; the settings outlive it.
    connect(&FConfig, &TConfig::OptionsChanged, this, &TFormMain::ConfigChanged);
    connect(&FConfig, &TConfig::ConvertedToUtf8, this,
            [this](const QString& AMessage) { FDialogs.ShowMessage(this, AMessage); });
    panData->ApplySettings(FConfig.Options());
    panWords->SetExcessColor(ToQColor(FConfig.ColorExcess()));
    chkAllowExcess->setChecked(FConfig.AllowExcess());
    mnuWordPanel->setChecked(FConfig.WordPanel());
    panWords->setVisible(FConfig.WordPanel());
    panWords->SetPreferredWidth(FConfig.WordPanelWidth());

    // The engine is created after the controls, so its callbacks never find a control missing.
    FEngine = std::make_unique<TAnagramEngine>();
    FEngine->OnEngineCleared = [this](TAnagramEngine&) { EngineCleared(); };
    FEngine->OnAnagramsLoading = [this](TAnagramEngine&, int32_t, const std::u16string&) {
        AnagramsLoading();
    };
    FEngine->OnAnagramChanged = [this](TAnagramEngine&, TAnagram& AAnagram, int32_t AIndex) {
        AnagramChanged(AAnagram, AIndex);
    };
    // The tabs share FStopEvents by reference, so a change this window makes without events is
    // also silent for them, and the reverse.
    FAttempts = new TAttemptTabs(
        *FEngine, *tabCtrl, *edtAnagram, FStopEvents,
        [this](int ANumber, const QString& AText) { return FormatTabCaption(ANumber, AText); },
        [this](const QString& AQuestion) { return FDialogs.Confirm(this, AQuestion); }, this);
    FAttempts->SetColors(FConfig.TabColors());
    connect(FAttempts, &TAttemptTabs::rebuilt, this, &TFormMain::ShowDocument);
    FCommands = new TDocumentCommands(*this, FDialogs, *FAttempts);
    connect(FCommands, &TDocumentCommands::documentUsed, this,
            [this](const QString& AFileName) { ReportErrors([&] { FRecent->Add(AFileName); }); });
    FExport = new TExportCommands(*this, FDialogs, *FEngine);
    tabCtrl->SetNewTabButton(QStringLiteral("A&ggiungi..."), 80);
    tabCtrl->NewTabButton()->setAccessibleName(QStringLiteral("Nuova scheda"));
    tabCtrl->NewTabButton()->setAccessibleDescription(
        QStringLiteral("Un altro tentativo di anagramma della stessa frase"));
    tabCtrl->NewTabButton()->setToolTip(
        QStringLiteral("Nuova scheda: un altro tentativo di anagramma della stessa frase"));
    // Shows the letters of the empty engine before any document is read.
    UpdateLetters();

    // Reading the icon loads the image plugins: it waits until the window is up.
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
    // The fonts are set first so that the minimum sizes RestoreGeometry reads already fit the
    // chosen text size.
    ApplyTextSize();
    RestoreGeometry();
    if (!FConfig.RestoredFile().isEmpty())
        FDialogs.ShowMessage(this, RestoredFileMessage(FConfig.RestoredFile()));
    if (!FConfig.StrayKeys().isEmpty())
        FDialogs.ShowMessage(this, FConfig.StrayKeysMessage());

    // Opened last, when the window's size is set and the start-up messages have been shown.
    if (!AFileName.isEmpty())
        FCommands->OpenDocument(AFileName);
}

// Stored sizes come from a file anyone can edit and from other screens:
// they are kept between the window's minimum and the screen's free area,
// and the window opens centred at the size it gets.
void TFormMain::RestoreGeometry()
{
    // The designed size is the client area below the menu bar.
    const QSize Designed(DesignedClientWidth,
                         DesignedClientHeight + menuBar()->sizeHint().height());
    // A zero or negative stored size counts as none.
    const QSize Stored(FConfig.FormWidth() > 0 ? FConfig.FormWidth() : Designed.width(),
                       FConfig.FormHeight() > 0 ? FConfig.FormHeight() : Designed.height());
    const QRect Available = screen()->availableGeometry();
    // The frame is known only where the platform says so before the window
    // is shown; a window manager's own is found out once it framed it.
    create();
    // create() made the native window, so frameMargins can be asked now; where the platform does
    // not know them yet they come back as zero.
    const QMargins Margins = windowHandle()->frameMargins();
    const QSize Frame(Margins.left() + Margins.right(), Margins.top() + Margins.bottom());
    // The minimum wins over the screen: for a stored 3000x2000 on a free area of 1920x1040 with a
    // frame of 2x30, boundedTo gives 1918x1010, and a minimumSizeHint larger than that would still
    // be used.
    const QSize Size = Stored.boundedTo(Available.size() - Frame).expandedTo(minimumSizeHint());
    resize(Size);
    // The rectangle centred includes the frame, so the frame sits inside the free area.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Size + Frame, Available).topLeft());

    const int Central = Size.height() - menuBar()->sizeHint().height();
    const int Lowest = panTop->minimumSizeHint().height();
    const int Highest = Central - split->handleWidth() - tabCtrl->minimumSizeHint().height();
    const int Wanted = FConfig.Splitter() > 0 ? FConfig.Splitter() : DesignedTopHeight;
    // Clamped between the top pane's minimum and what leaves the tabs their minimum; with Central
    // 600, a handle of 8 and tabs needing 300, Highest is 292 and a stored 400 becomes 292. If
    // Highest is below Lowest, the top pane's minimum wins.
    const int Top = std::max(Lowest, std::min(Wanted, Highest));
    split->setSizes({Top, Central - Top});
}

void TFormMain::ApplyTextSize()
{
    // The panel, the tabs and the dialogs that follow the window; the
    // editors and the board have sizes of their own.
    setFont(StepFont(QApplication::font(), FConfig.FontSize()));
    // The font step indexes SizeTable; each editor keeps its own family and only the point size
    // changes.
    const int Size = SizeTable[static_cast<std::size_t>(FConfig.FontSize())].TextSize;
    for (QWidget* Editor :
         {static_cast<QWidget*>(edtSentence), static_cast<QWidget*>(edtAnagram)}) {
        QFont Font = Editor->font();
        Font.setPointSize(Size);
        Editor->setFont(Font);
    }
}

// The word panel gets the sentence, the current attempt's letters and the word the cursor stands
// in, found from the editor's plain text and cursor position.
void TFormMain::UpdateLetters()
{
    panData->UpdateLetters(*FEngine, FConfig.Options());
    panWords->ShowLetters(
        FEngine->Sentence(), FEngine->CurrentAnagram().Letters(),
        TWordPanel::TypedWord(edtAnagram->toPlainText(), edtAnagram->textCursor().position()));
}

// Every exception, of any type, ends in one error box; nothing goes past this call.
void TFormMain::ReportErrors(const std::function<void()>& AWork)
{
    try {
        AWork();
    } catch (...) {
        ReportError(FDialogs, this, std::current_exception());
    }
}

// The guard is built on FStopEvents, which AnagramChanged, edtSentenceChange, edtAnagramChange and
// tabCtrlChange check, and is held for the whole of AWork.
void TFormMain::WithoutEvents(const std::function<void()>& AWork)
{
    const TStopEvents Stop(FStopEvents);
    AWork();
}

// With ANumber 3 and AText "a\r\nb &  c", the replacements give "a b & c", and the caption is "&3.
// " followed by TrimmedControls of it with the "&" doubled.
QString TFormMain::FormatTabCaption(int ANumber, const QString& AText) const
{
    QString Text = AText;
    Text.replace(FRemoveCrLf, QStringLiteral(" "));
    Text.replace(FNormalizeSpaces, QStringLiteral(" "));
    // The number alone is the tab's accelerator: an "&" of the text is shown as it is.
    return u'&' + QString::number(ANumber) + QStringLiteral(". ") +
           TrimmedControls(Text).replace(u'&', QStringLiteral("&&"));
}

// Only the attempt being shown redraws the letters; a change to any attempt still reaches the tabs
// for their captions and colours.
void TFormMain::AnagramChanged(TAnagram& AAnagram, int32_t AIndex)
{
    // A document being loaded is shown once it is complete.
    if (FStopEvents || FEngine->Loading())
        return;
    if (&AAnagram == &FEngine->CurrentAnagram())
        UpdateLetters();
    FAttempts->AnagramChanged(AAnagram, AIndex);
}

void TFormMain::AnagramsLoading()
{
    // Passed on to the tabs.
    FAttempts->AnagramsLoading();
}

void TFormMain::EngineCleared()
{
    // Without events, emptying the editor does not call edtSentenceChange and write an empty
    // sentence back into the engine.
    WithoutEvents([this] { edtSentence->setPlainText(QString()); });
    FAttempts->EngineCleared();
}

// The tabs were built anew for a document read: the sentence and the
// letters follow.
void TFormMain::ShowDocument()
{
    // The guard keeps edtSentenceChange from writing the sentence just read back into the engine.
    WithoutEvents([this] { edtSentence->setPlainText(EditorText(FEngine->Sentence())); });
    UpdateLetters();
}

void TFormMain::mnuOptionsClick()
{
    // An error from the options dialog is reported here instead of leaving the menu handler.
    ReportErrors([this] { ShowForm(FConfig, this); });
}

// Reached through TConfig::OptionsChanged: the options are read once and handed to the board, the
// word panel and the tabs, and the letters are redrawn last, with the new options and sizes in
// place.
void TFormMain::ConfigChanged()
{
    const TConfigOptions Options = FConfig.Options();
    panData->ApplySettings(Options);
    panWords->SetExcessColor(ToQColor(Options.ColorExcess));
    FAttempts->SetColors(Options.TabColors);
    // Setting the editors' font re-sizes the text they hold; the selection
    // and the document stay as they are.
    ApplyTextSize();
    UpdateLetters();
}

void TFormMain::closeEvent(QCloseEvent* AEvent)
{
    // Ignoring the event keeps the window open, and nothing is saved.
    if (!FormCloseQuery()) {
        AEvent->ignore();
        return;
    }
    FormClose();
    AEvent->accept();
}

bool TFormMain::FormCloseQuery()
{
    // False when the user chose to keep the document open.
    return FCommands->ConfirmDiscard();
}

void TFormMain::mnuNewClick()
{
    FCommands->New();
}

void TFormMain::mnuOpenClick()
{
    FCommands->Open();
}

void TFormMain::mnuSaveClick()
{
    FCommands->Save();
}

void TFormMain::mnuSaveasClick()
{
    FCommands->SaveAs();
}

void TFormMain::mnuExportClick()
{
    FExport->Export();
}

void TFormMain::mnuPrintClick()
{
    FExport->Print();
}

// Runs only once the close is accepted; the top pane's height is saved as the splitter value that
// RestoreGeometry reads back, and the panel width only if the panel is showing.
void TFormMain::FormClose()
{
    FConfig.SetFormWidth(width());
    FConfig.SetFormHeight(height());
    FConfig.SetSplitter(panTop->height());
    KeepWordPanelWidth();
    // One error box at most: a settings file refusing one key refuses all.
    ReportErrors([this] {
        FConfig.SaveForm();
        FConfig.SaveWordPanel();
    });
}

void TFormMain::edtSentenceChange()
{
    if (FStopEvents)
        return;
    // The editor's text is converted for the engine, which then reports back through its
    // callbacks.
    FEngine->SetSentence(EngineText(edtSentence->toPlainText()));
}

void TFormMain::edtAnagramChange()
{
    if (!FStopEvents)
        FEngine->SetCurrentAnagramString(EngineText(edtAnagram->toPlainText()));
}

// True lets the text in. Empty text, as from keys that type nothing, always passes; more than one
// character, as from an input method, is checked as a whole, and a selection counts as the letters
// being replaced, so typing over "e" with "a" only needs an "a" to be free.
bool TFormMain::edtAnagramKeyPress(const QString& AText)
{
    if (chkAllowExcess->isChecked() || AText.isEmpty())
        return true;
    const std::u16string Selection = edtAnagram->textCursor().selectedText().toStdU16String();
    bool Ok;
    if (AText.size() > 1)
        Ok = FEngine->AcceptText(AText.toStdU16String(), Selection);
    else if (Selection.empty())
        Ok = FEngine->AcceptChar(AText.at(0).unicode());
    else
        Ok = FEngine->AcceptChar(AText.at(0).unicode(), Selection);
    if (!Ok) {
        // A refused key or text is refused silently to the editor: only the bell and the board
        // tell the user.
        FDialogs.Beep();
        // Many desktops mute the bell: the refusal is also said on screen.
        panData->ShowRefusal(
            RefusalInWords(FEngine->CurrentAnagram().Letters(), AText.toStdU16String(),
                           Selection));
    }
    return Ok;
}

void TFormMain::mnuCopyAsPairClick()
{
    // An empty refusal means the attempt may be copied; otherwise nothing reaches the clipboard.
    const TAnagram& Attempt = FEngine->CurrentAnagram();
    const QString Refusal = CopyRefusalInWords(Attempt);
    if (Refusal.isEmpty()) {
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(PairLine(FEngine->Sentence(), Attempt.Anagram())));
        return;
    }
    FDialogs.Beep();
    // As for a refused key: the bell may be muted, the board is not.
    panData->ShowRefusal(Refusal);
}

void TFormMain::LabelsMouseDown(QChar ALetter)
{
    // Selection start and length are kept for LabelsMouseUp, and without events highlighting the
    // letter does not reach edtAnagramChange and the engine.
    WithoutEvents([&] {
        const QTextCursor Cursor = edtAnagram->textCursor();
        FOldSel = Cursor.selectionStart();
        FOldLen = Cursor.selectionEnd() - Cursor.selectionStart();
        edtAnagram->HighlightLetter(ALetter);
    });
}

void TFormMain::LabelsMouseUp()
{
    WithoutEvents([&] {
        edtAnagram->ClearHighlight();
        // Puts back the selection that was there when the letter was pressed.
        edtAnagram->Select(FOldSel, FOldLen);
    });
}

void TFormMain::tabCtrlChange()
{
    // A tab change made while events are stopped is left to the code that made it.
    if (!FStopEvents)
        FAttempts->ShowActiveTab();
}

// The new tab comes with its attempt: the control has nothing left to add.
bool TFormMain::tabCtrlNewTabButtonClick()
{
    FAttempts->AddTab();
    return true;
}

// The tab goes with its attempt: the control has nothing left to delete.
bool TFormMain::tabCtrlCanCloseEx(int ATabIndex)
{
    FAttempts->CloseTab(ATabIndex);
    return false;
}

void TFormMain::tabCtrlTabEndDrag(int ANewIndex)
{
    // The tabs move their attempt to where the tab was dropped.
    FAttempts->DropTab(ANewIndex);
}

void TFormMain::mnuWordPanelClick(bool AShown)
{
    // The width is taken while the panel still shows, since KeepWordPanelWidth reads nothing from
    // a hidden panel; it is handed back before the panel is shown again.
    KeepWordPanelWidth();
    panWords->SetPreferredWidth(FConfig.WordPanelWidth());
    panWords->setVisible(AShown);
    FConfig.SetWordPanel(AShown);
    // The choice stays in effect even when it cannot be saved; only the error is shown.
    ReportErrors([this] { FConfig.SaveWordPanel(); });
}

// Nothing is left to complete in an attempt that is complete, and nothing
// added completes one in excess.
void TFormMain::mnuCompleteClick()
{
    const TAnagram& Attempt = FEngine->CurrentAnagram();
    const TLetters Remainder = RemainderOf(Attempt.Letters());
    if (Attempt.Status() == TAnagramStatus::asExcess || Remainder == TLetters()) {
        FDialogs.Beep();
        return;
    }
    // Built once and reused; open() shows it window-modal without blocking, and a chosen
    // completion arrives through completionChosen.
    if (!dlgComplete) {
        dlgComplete = new TFormComplete(*FWords, this);
        // Takes the window's font, and the font step with it.
        dlgComplete->setAttribute(Qt::WA_WindowPropagation);
        connect(dlgComplete, &TFormComplete::completionChosen, this, &TFormMain::CompleteInNewTab);
    }
    // The dialog gets the sentence's letters and the letters still missing.
    dlgComplete->Ask(TallyOf(FEngine->Sentence()), Remainder);
    dlgComplete->open();
}

// The attempt completed stays as it was; its completion is a new attempt.
void TFormMain::CompleteInNewTab(const QString& AWords)
{
    // Read before the new tab is made, as the new tab becomes the current attempt; "rosa" and
    // "mela" give "rosa mela", while "rosa " only gets "mela" added.
    QString Text = EditorText(FEngine->CurrentAnagramString());
    if (!Text.isEmpty() && !Text.back().isSpace())
        Text += u' ';
    Text += AWords;
    tabCtrl->NewTabClicked();
    QTextCursor Cursor = edtAnagram->textCursor();
    Cursor.insertText(Text);
    edtAnagram->setTextCursor(Cursor);
    edtAnagram->setFocus();
}

void TFormMain::KeepWordPanelWidth()
{
    // A hidden panel has no width worth keeping: the last one shown stays in the settings.
    if (panWords->isVisible())
        FConfig.SetWordPanelWidth(panWords->width());
}

// One word a line: of a selection of several, the user says which.
void TFormMain::mnuAddPersonalWordClick()
{
    const QStringList Words = edtAnagram->SelectedWords();
    const QString Word =
        Words.size() > 1
            ? FDialogs.Choose(this,
                              QStringLiteral("La selezione contiene pi\u00F9 parole: quale "
                                             "aggiungere alle parole personali?"),
                              Words)
            : Words.value(0);
    // An empty word, from an empty selection or a choice not made, adds nothing; the message shows
    // only when the word set reports the word added.
    if (!Word.isEmpty() && FWords->AddPersonalWord(Word.toStdU16String()))
        FDialogs.ShowMessage(
            this, QStringLiteral("\u00AB%1\u00BB aggiunta alle parole personali").arg(Word));
}

void TFormMain::mnuPersonalWordsClick()
{
    if (!dlgPersonalWords)
    {
        // Built once and kept; WA_WindowPropagation gives it the window's font and font step.
        dlgPersonalWords = new TFormPersonalWords(*FWords, FDialogs, this);
        dlgPersonalWords->setAttribute(Qt::WA_WindowPropagation);
    }
    dlgPersonalWords->Open();
}

// Not modal: it stays open beside the window while the attempts are edited.
void TFormMain::mnuOverviewClick()
{
    if (!dlgOverview) {
        dlgOverview = new TFormOverview(*FAttempts, this);
        dlgOverview->setAttribute(Qt::WA_WindowPropagation);
        // Choosing an attempt in the overview shows its tab and brings the main window forward.
        connect(dlgOverview, &TFormOverview::attemptChosen, this, [this](int AIndex) {
            tabCtrl->SetActiveIndex(AIndex);
            activateWindow();
        });
    }
    // Shown already, it may lie behind the window.
    if (dlgOverview->isVisible())
        dlgOverview->raise();
    // The overview is pointed at the attempt now shown each time it is opened.
    dlgOverview->ShowAttempt(FEngine->CurrentIndex());
    dlgOverview->show();
    dlgOverview->activateWindow();
}

void TFormMain::edtAnagramContextMenu(const QPoint& APosition)
{
    // The menu is freed when exec returns; mnuAddPersonalWord survives it, as the window, not the
    // menu, owns the action.
    const std::unique_ptr<QMenu> Menu(edtAnagram->createStandardContextMenu());
    Menu->addSeparator();
    mnuAddPersonalWord->setEnabled(!edtAnagram->SelectedWords().isEmpty());
    Menu->addAction(mnuAddPersonalWord);
    Menu->exec(edtAnagram->viewport()->mapToGlobal(APosition));
}
