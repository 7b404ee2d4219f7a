#include "editor/ui/BrushInfo.h"

#include "editor/document/LevelFile.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/ui/showError.h"
#include "editor/ui/InputFilters.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

namespace {

constexpr int kPictureSize = 50;
// The picture buttons' columns are at least this wide, beside the room the toolbar's arrows take.
constexpr int kLeastColumn = 80;
constexpr int kArrowRoom = 16;
constexpr int kSimilarWidth = 70, kSimilarHeight = 16;
constexpr const char* kDefaultIcon = "images/flip.png";

// A number box's text as a number: what atof reads, kept within the range a float can hold, so a
// long run of digits cannot turn into an infinity in the level file.
float numberValue(const std::string& text) {
    const double value = std::atof(text.c_str());
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(value) ? 0.0 : std::clamp(value, -limit, limit));
}

int rowTop(int row) {
    return 14 + 24 * row;
}

// The value a number or text attribute starts with: its default, read as a number or kept as text.
AttrValue defaultValue(const BrushAttribute& attribute) {
    AttrValue value;
    if (attribute.kind == BrushAttribute::FreeText) {
        value.text = attribute.defaultText;
        value.isText = true;
    } else if (attribute.kind == BrushAttribute::Number) {
        value.number = numberValue(attribute.defaultText);
    }
    return value;
}

// The choice attrs.xml marks as the default (the last marked one), or the first when none is.
unsigned defaultChoice(const BrushAttribute& attribute) {
    unsigned chosen = 0;
    for (unsigned k = 0; k < attribute.choiceCount(); ++k)
        if (attribute.choices[k].isDefault)
            chosen = k;
    return chosen;
}

AttrValue choiceValue(int choice) {
    AttrValue value;
    value.choice = choice;
    return value;
}

// A 50 x 50 screen bitmap of the picture, or a plain grey one when the file cannot be read. Each
// unreadable file is reported once per run, not on every rebuild of the panel.
HBITMAP loadPicture(const std::string& path) {
    HBITMAP bitmap = nullptr;
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* loaded = type == FIF_UNKNOWN ? nullptr : FreeImage_Load(type, path.c_str(), 0);
    if (loaded) {
        FIBITMAP* image = FreeImage_ConvertTo24Bits(loaded);
        FreeImage_Unload(loaded);
        if (image) {
            HDC screen = GetDC(nullptr);
            bitmap = CreateDIBitmap(screen, FreeImage_GetInfoHeader(image), CBM_INIT,
                                    FreeImage_GetBits(image), FreeImage_GetInfo(image), DIB_RGB_COLORS);
            ReleaseDC(nullptr, screen);
            FreeImage_Unload(image);
        }
    }
    if (bitmap)
        return bitmap;
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        showError("Error loading file " + path);
    std::vector<BYTE> grey(static_cast<std::size_t>(kPictureSize) * kPictureSize * 4, 0xC0);
    return CreateBitmap(kPictureSize, kPictureSize, 1, 32, grey.data());
}

}  // namespace

BrushInfo::BrushInfo(SmartWin::Widget* parent)
    : WidgetFactory(parent), state(CEngineState::instance()), world(CWorld::instance()) {}

void BrushInfo::build() {
    createWindow(defaultSettings());
    separator = createStatic();
    separator->setStaticEdge(true);
    const bool turbo = state->variables.get("turbo")->value != 0;
    if (listMode(turbo, state->brushSets.currentSet().fullDisplay))
        buildListMode();
    else
        buildImageMode();
    setSizedHandler(&BrushInfo::onSized);
    setLeftMouseDownHandler(&BrushInfo::onClicked);
    refreshCursor();
    showSelection();
}

namespace {
SelectionEnt* editingEntity(CEngineState* state) {
    return dynamic_cast<SelectionEnt*>(state->findEntity("selection"));
}
// The value of "mode" while the Select tool is in use.
constexpr std::int32_t kSelectTool = 2;
}  // namespace

SelectionEnt* BrushInfo::editedSelection() const {
    SelectionEnt* selection = editingEntity(state);
    if (!selection || state->variables.get("mode")->value != kSelectTool ||
        selection->selectedValues().empty())
        return nullptr;
    return selection;
}

std::vector<std::optional<AttrValue>> BrushInfo::shownValues() const {
    if (SelectionEnt* selection = editedSelection())
        return selection->selectedValues();
    return std::vector<std::optional<AttrValue>>(state->brush.values().begin(), state->brush.values().end());
}

void BrushInfo::showSelection() {
    SelectionEnt* selection = editingEntity(state);
    if (selection && selection->selectionVersion() != shownVersion) {
        shownVersion = selection->selectionVersion();
        typing = nullptr;  // a new selection: the next key starts a step of its own
    }
    const std::vector<std::optional<AttrValue>> values = shownValues();
    showing = true;
    if (imageToolbar && !values.empty()) {
        const int chosen = values[0] ? values[0]->choice : -1;
        const BrushSet& set = state->brushSets.currentSet();
        if (set.attributeCount() > 0)
            for (unsigned i = 0; i < set.attributeAt(0).choiceCount(); ++i)
                imageToolbar->checkButton(i, static_cast<int>(i) == chosen);
    }
    for (const BrushRow& row : rows) {
        const std::size_t a = static_cast<std::size_t>(row.attributeIndex);
        const std::optional<AttrValue> value = a < values.size() ? values[a] : std::nullopt;
        if (row.comboBox) {
            row.comboBox->selectIndex(value ? value->choice : -1);
        } else if (row.textBox && !row.textBox->hasFocus()) {
            // The box being typed in keeps what is typed.
            const std::string text = !value          ? std::string()
                                     : value->isText ? value->text
                                                     : formatNumber(value->number);
            if (row.textBox->getText() != text)
                row.textBox->setText(text);
        }
    }
    showing = false;
}

bool BrushInfo::apply(std::size_t attribute, const AttrValue& value, TextBox* typedIn) {
    if (SelectionEnt* selection = editedSelection()) {
        // The panel shows the selected blocks: the change is theirs alone, the brush keeps its
        // values for the next block placed.
        const EditHistory::StepId joined = typedIn && typedIn == typing ? typingStep : 0;
        typingStep = selection->setSelectedValue(attribute, value, joined);
        typing = typedIn;
        // The panel's own change: the selection is the same blocks, made again.
        shownVersion = selection->selectionVersion();
        return false;
    }
    if (attribute < state->brush.values().size())
        state->brush.values()[attribute] = value;
    return true;
}

void BrushInfo::refreshCursor() {
    if (auto* selection = dynamic_cast<SelectionEnt*>(state->findEntity("selection")))
        selection->updateCursorImage();
}

void BrushInfo::buildImageMode() {
    // Placed by the panel (onSized), above the Select similar button.
    SmartWin::CreationSettings settings = Toolbar::defaultSettings();
    settings.style |= CCS_NORESIZE;
    imageToolbar = createToolbar(settings);
    createSelectSimilar();
    BrushSet& set = state->brushSets.currentSet();
    if (set.attributeCount() == 0)
        return;  // the brush keeps its previous type and values
    imageToolbar->setButtonDimensions(kPictureSize, kPictureSize);
    imageToolbar->changeStyle(TBSTYLE_FLAT | TBSTYLE_WRAPABLE, true);
    auto pictures = std::make_shared<SmartWin::ImageList>(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK);
    const BrushAttribute& first = set.attributeAt(0);
    if (first.kind == BrushAttribute::Choice) {
        for (unsigned i = 0; i < first.choiceCount(); ++i) {
            const AttributeChoice& choice = first.choices[i];
            HBITMAP picture = loadPicture(dataPath(choice.icon.empty() ? kDefaultIcon : choice.icon));
            pictures->add(picture);
            DeleteObject(picture);
            imageToolbar->appendButton(i, static_cast<int>(i), choice.name, choice.name, true,
                                       &BrushInfo::onBrushButton);
        }
    }
    imageToolbar->setImageList(pictures);
    // The brush starts on each attribute's default choice, and its button shows pressed.
    if (first.kind == BrushAttribute::Choice && first.choiceCount() > 0)
        imageToolbar->checkButton(defaultChoice(first), true);

    std::vector<AttrValue> values;
    for (unsigned a = 0; a < set.attributeCount(); ++a) {
        const BrushAttribute& attribute = set.attributes[a];
        if (attribute.kind == BrushAttribute::Choice) {
            const unsigned chosen = defaultChoice(attribute);
            values.push_back(choiceValue(static_cast<int>(chosen)));
            set.setChoice(a, chosen);
        } else {
            values.push_back(defaultValue(attribute));
        }
    }
    state->brush.type = static_cast<std::int32_t>(state->brushSets.currentIndex());
    state->brush.values() = values;
}

void BrushInfo::buildListMode() {
    BrushSet& set = state->brushSets.currentSet();
    const int count = static_cast<int>(set.attributeCount());
    if (count > 0) {
        std::vector<AttrValue> values;
        for (int j = 0; j < count; ++j) {
            const BrushAttribute& attribute = set.attributes[static_cast<std::size_t>(j)];
            const int c = rowTop(j);
            SmartWin::WidgetStatic* label = createStatic();
            label->setBounds(10, c, 80, 20, true);
            label->setText(attribute.name + ":");
            BrushRow row;
            row.attributeIndex = j;
            if (attribute.kind == BrushAttribute::Choice) {
                ComboBox* combo = createComboBox();
                combo->setBounds(90, c - 4, 100, 800, true);
                for (unsigned k = 0; k < attribute.choiceCount(); ++k) {
                    combo->appendItem(attribute.choices[k].name);
                    if (attribute.choices[k].isDefault)
                        combo->selectIndex(static_cast<int>(k));
                }
                combo->setSelectionChangedHandler(&BrushInfo::onChoiceChanged);
                combo->setClosedHandler(&BrushInfo::onChoiceClosed);
                row.comboBox = combo;
                const int selected = combo->selectedIndex();
                values.push_back(choiceValue(selected));
                if (selected >= 0)
                    set.setChoice(static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(selected));
            } else {
                TextBox* box = createRichTextBox();
                box->setBounds(90, c - 4, 100, 20, true);
                box->setText(attribute.defaultText);
                if (attribute.kind == BrushAttribute::Number)
                    box->setCharHandler(&BrushInfo::numberCharFilter);
                else
                    box->setCharHandler(&BrushInfo::textCharFilter);
                box->setUpdateHandler(&BrushInfo::onValueChanged);
                box->setKeyPressedHandler(&BrushInfo::onFieldKey);
                row.textBox = box;
                values.push_back(defaultValue(attribute));
            }
            rows.push_back(row);
        }
        state->brush.type = static_cast<std::int32_t>(state->brushSets.currentIndex());
        state->brush.values() = values;
    }
    createSelectSimilar();
    similarButton->setBounds(2, rowTop(count) + 10, kSimilarWidth, kSimilarHeight, true);
}

void BrushInfo::createSelectSimilar() {
    similarButton = createButton();
    similarButton->setText("Select similar");
    similarButton->setClickedHandler(&BrushInfo::onSelectSimilar);
}

void BrushInfo::onSelectSimilar(SmartWin::WidgetButton*) {
    giveKeysToLevel();
    if (SelectionEnt* selection = editingEntity(state))
        selection->selectSimilar(shownValues());
}

void BrushInfo::onBrushButton(Toolbar*, unsigned commandId) {
    giveKeysToLevel();
    if (state->brush.values().empty() || !apply(0, choiceValue(static_cast<int>(commandId))))
        return;
    state->brushSets.currentSet().setChoice(0, commandId);
    refreshCursor();
}

void BrushInfo::onChoiceChanged(ComboBox* comboBox) {
    if (showing)
        return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].comboBox != comboBox)
            continue;
        const int selected = comboBox->selectedIndex();
        if (i < state->brush.values().size() && selected >= 0 && apply(i, choiceValue(selected)))
            state->brushSets.currentSet().setChoice(static_cast<std::uint32_t>(i),
                                                    static_cast<std::uint32_t>(selected));
        break;
    }
    refreshCursor();
}

void BrushInfo::onChoiceClosed(ComboBox*) {
    giveKeysToLevel();
}

void BrushInfo::onValueChanged(TextBox* textBox) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].textBox != textBox)
            continue;
        const std::string typed = textBox->getText();
        const std::string text = withoutLineBreaks(typed);
        if (text != typed)
            textBox->setText(text);  // a pasted line break: the box shows what the brush holds
        if (i >= state->brush.values().size() || showing)
            return;
        // The brush's value gives the kind (text or number); only the text or number changes.
        AttrValue value = state->brush.values()[i];
        if (value.isText)
            value.text = text;
        else
            value.number = numberValue(text);
        apply(i, value, textBox);
        return;
    }
}

bool BrushInfo::numberCharFilter(TextBox*, int character) {
    return numberCharRejected(static_cast<unsigned>(character));
}

bool BrushInfo::textCharFilter(TextBox*, int character) {
    // Tab leaves the box (onFieldKey) rather than typing into the value.
    return isLineBreak(static_cast<unsigned>(character)) || character == '\t';
}

bool BrushInfo::onFieldKey(TextBox*, int virtualKey) {
    // Return, Tab and Escape end the typing: the caret leaves the box and the keys go to the level.
    if (virtualKey != VK_RETURN && virtualKey != VK_TAB && virtualKey != VK_ESCAPE)
        return false;
    giveKeysToLevel();
    return true;
}

void BrushInfo::onClicked(const SmartWin::MouseEventInfo&) {
    giveKeysToLevel();
}

void BrushInfo::giveKeysToLevel() {
    SetFocus(GetAncestor(handle(), GA_ROOT));
}

void BrushInfo::onSized(const SmartWin::SizeEventInfo&) {
    RECT client{};
    GetClientRect(handle(), &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    separator->setBounds(4, 2, width - 8, 2, true);
    if (!imageToolbar)
        return;
    // The pictures in columns of one width, clear of the toolbar's arrows at its right edge, and
    // the Select similar button below them.
    const int room = std::max(1, width - kArrowRoom);
    imageToolbar->setButtonWidth(room / std::max(1, room / kLeastColumn));
    const int below = kSimilarHeight + 8;
    imageToolbar->setBounds(0, 6, width, std::max(0, height - 6 - below), true);
    similarButton->setBounds(2, std::max(6, height - below + 4), kSimilarWidth, kSimilarHeight, true);
}
