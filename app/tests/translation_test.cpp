// The dialogs' texts through a catalogue made by msgfmt (tests/fixtures/de.po) that puts the
// words around "%s" in another order: translated first, then filled.

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "dialog/about_dlg.h"
#include "dialog/file_chooser.h"
#include "dialog/input.h"
#include "harness/gui_test.h"
#include "wx_translator.h"

namespace {

// The test catalogue installed for the life of the object.
class GermanCatalogue {
 public:
  // The order of the calls matters. AddCatalog searches the path prefixes and loads the file for
  // the language already chosen, so both must be set before it.
  GermanCatalogue()
  {
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxS(KERRIN_TEST_LOCALE));
    auto* translations = new wxTranslations;
    // Set takes ownership of the object, so it is not deleted here; the destructor's Set(nullptr)
    // frees it and leaves the next test without a catalogue.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxS("de"));
    loaded = translations->AddCatalog(wxS("kerrin2"));
  }
  ~GermanCatalogue() { wxTranslations::Set(nullptr); }
  GermanCatalogue(const GermanCatalogue&) = delete;
  GermanCatalogue& operator=(const GermanCatalogue&) = delete;

  // Each test asserts this first: without the catalogue the texts would stay in the source
  // language, and the comparisons would fail for a misleading reason.
  bool loaded = false;
};

class TranslationTest : public gui_test::GuiTest {
 protected:
  GermanCatalogue catalogue;
};

TEST_F(TranslationTest, QuestionsFillTheTranslatedFormat)
{
  ASSERT_TRUE(catalogue.loaded);
  ui.answer(wxYES);
  // The name holds a "%d" of its own, which must come out unchanged: it is put into the translated
  // format and never read as a format itself.
  EXPECT_TRUE(dialog::confirm_delete(L"Sand 50%d"));
  ui.answer(wxNO);
  EXPECT_EQ(dialog::ask_save_changes(wxS("logs/%s well.krx")), wxNO);
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[0].caption, wxString(L"Löschen bestätigen"));
  EXPECT_EQ(ui.shown()[0].message, wxString(L"Wirklich löschen: 'Sand 50%d'?"));
  EXPECT_EQ(ui.shown()[1].caption, wxString(L"Datei schließen"));
  EXPECT_EQ(ui.shown()[1].message,
            wxString(L"Änderungen speichern?\nDie Datei 'logs/%s well.krx' wurde geändert"));
}

TEST_F(TranslationTest, AboutBoxTranslatesTheWordsAroundTheVersion)
{
  ASSERT_TRUE(catalogue.loaded);
  dialog::AboutDlg dialog(nullptr);
  EXPECT_EQ(dialog.GetTitle(), wxString(L"Über das Programm"));
  // The version comes first in the German text, so a label joined from separately translated
  // pieces in the source order would fail.
  EXPECT_EQ(dialog.version_ctrl()->GetLabel(), wxS("2.12.8 (07.04.2026) ist die Version"));
}

TEST_F(TranslationTest, OnlyTheFirstThirteenFileTypesAreTranslated)
{
  ASSERT_TRUE(catalogue.loaded);
  const std::vector<const dialog::FileType*>& table = dialog::file_types();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const dialog::FileType& type = *table[i];
    const bool translated = i < 13;
    // Checks both directions: a type below index 13 must differ from its source text, and a later
    // one must equal it. Inserting a type near the front of the table moves this boundary.
    EXPECT_EQ(type.description_text() != type.description, translated)
        << type.extension.utf8_string();
  }
  dialog::FileChooser files;
  files.types = {dialog::krx, dialog::jpeg};
  EXPECT_EQ(files.make_wildcard(true),
            wxString(L"Alle unterstützten Formate|*.krx;*.jpeg|Kerrin-2-Dateien (*.krx)|*.krx|"
                     L"JPEG (*.jpeg)|*.jpeg|Alle Dateien|*.*"));
}

}  // namespace

TEST_F(TranslationTest, LibraryTextsGoThroughTheSameCatalogues)
{
  ASSERT_TRUE(catalogue.loaded);
  const wxTranslator translator;
  // The translator is given no catalogue, so the text has to come from the global one that the
  // fixture installed.
  EXPECT_EQ(translator.translate("Confirm delete"), L"Löschen bestätigen");
  // Untranslated texts come back whole, UTF-8 included.
  EXPECT_EQ(translator.translate("Glinistyj p\xc3\xa9sok"), L"Glinistyj p\u00e9sok");
}
