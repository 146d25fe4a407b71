// The shots of the gallery: each builds one widget (a small board of states) to look at.
#pragma once

#include <QWidget>

#include <vector>

namespace lurax {

struct GalleryShot {
    const char* name;
    const char* about;
    QWidget* (*make)();
};

const std::vector<GalleryShot>& GalleryShots();
// The edit controls' shots (Shots_Edit.cpp).
std::vector<GalleryShot> EditShots();
// The rich-text control's shots (RtfShots.cpp).
std::vector<GalleryShot> RtfShots();
// The row editor, pick lists and the window of slow table work (KitShots.cpp).
std::vector<GalleryShot> KitShots();
// The estimate library's shots (EstimateShots.cpp).
std::vector<GalleryShot> EstimateShots();
// The estimate window's values panel and settlement header (EstimateWindowShots.cpp).
std::vector<GalleryShot> EstimateWindowShots();
// The estimate search and block operations windows (BlockOpsShots.cpp).
std::vector<GalleryShot> BlockOpsShots();
// The estimate list window's confirmation grid (EstimateListShots.cpp).
std::vector<GalleryShot> EstimateListShots();
// The row editor in the estimate window (RowEditorShots.cpp).
std::vector<GalleryShot> RowEditorShots();
// The row editor on a position's content (RowEditorContentShots.cpp).
std::vector<GalleryShot> RowEditorContentShots();
// The estimate grid (EstimateGridShots.cpp).
std::vector<GalleryShot> EstimateGridShots();
// The norm catalogue windows, against a service of the gallery's own (KnrShots.cpp).
std::vector<GalleryShot> KnrShots();
// The norm search and norm names windows (KnrSzukajShots.cpp).
std::vector<GalleryShot> KnrSzukajShots();
// The composite elements window (KnrNScalShots.cpp).
std::vector<GalleryShot> KnrNScalShots();
// The range dialogs of the catalogue printouts (KnrDrukShots.cpp).
std::vector<GalleryShot> KnrDrukShots();
std::vector<GalleryShot> KnrNazDrukShots();  // KnrNazDrukShots.cpp
// The range dialog of the materials list (CenMatDrukShots.cpp).
std::vector<GalleryShot> CenMatDrukShots();
// The range dialog of the composite elements printout (KnrNScDrukShots.cpp).
std::vector<GalleryShot> KnrNScDrukShots();
// The block deletion window of own norm records (KnrUsuwBlokShots.cpp).
std::vector<GalleryShot> KnrUsuwBlokShots();
// The paste window making a norm from estimate items (KnrWklejShots.cpp).
std::vector<GalleryShot> KnrWklejShots();
// The norms window's entry of a new norm's name (KnrNowaNormaShots.cpp).
std::vector<GalleryShot> KnrNowaNormaShots();
// Starts the gallery's reference service and signs in (once); false when it cannot.
bool UruchomSerwisGalerii();
// The materials window and its price multiplication dialog (MaterShots.cpp).
std::vector<GalleryShot> MaterShots();
// The equipment, one-off costs, level-file and search windows (SprzetShots.cpp).
std::vector<GalleryShot> SprzetShots();
// The works price list, overheads and block levels windows (RobotyShots.cpp).
std::vector<GalleryShot> RobotyShots();
// The shell's windows (Shots_Shell.cpp).
std::vector<GalleryShot> ShellShots();
// The small dialogs and the settings windows (Shots_Dialogs.cpp).
std::vector<GalleryShot> DialogShots();
// The assistant's shots (AssistShots.cpp).
std::vector<GalleryShot> AssistShots();
// The investment cost table windows (WkiShots.cpp).
std::vector<GalleryShot> WkiShots();
// The exchange subsystem's windows (ExchangeShots.cpp).
std::vector<GalleryShot> ExchangeShots();
// The price-list windows (PriceShots.cpp).
std::vector<GalleryShot> PriceShots();
// The estimate structure viewer (EngineShots.cpp).
std::vector<GalleryShot> EngineShots();
// The price levels window and the differentiation of overheads (PoziomyShots.cpp).
std::vector<GalleryShot> PoziomyShots();
// The title data windows: CPV browser, names editor, information (TitleShots.cpp).
std::vector<GalleryShot> TitleShots();
// The page viewer and the print dialog (PrintShots.cpp).
std::vector<GalleryShot> PrintShots();
// The item dialogs of an estimate (ItemShots.cpp).
std::vector<GalleryShot> ItemShots();
// The page editor with a title page (EdytorStronyShots.cpp).
std::vector<GalleryShot> EdytorStronyShots();
// The print options window and the style editor (OpcjeWydrukuShots.cpp).
std::vector<GalleryShot> OpcjeWydrukuShots();
// The archive window on its two tabs (InstArchShots.cpp).
std::vector<GalleryShot> InstArchShots();
// The estimate's printouts on screen (WydrukiKosztorysuShots.cpp).
std::vector<GalleryShot> WydrukiKosztorysuShots();
// The estimate window's small dialogs (MaleShots.cpp).
std::vector<GalleryShot> MaleShots();
// The limit and aggregation windows (LimitShots.cpp).
std::vector<GalleryShot> LimitShots();
// The estimate type dialog and the description editor (TypShots.cpp).
std::vector<GalleryShot> TypShots();
// Rows pasted between two estimate windows (PrzerzutShots.cpp).
std::vector<GalleryShot> PrzerzutShots();
// The resource prices window (CenyShots.cpp).
std::vector<GalleryShot> CenyShots();
// The previews of the dialogs' printouts (G7Shots.cpp).
std::vector<GalleryShot> G7Shots();
// Small views completing larger windows (DrobneShots.cpp).
std::vector<GalleryShot> DrobneShots();
// The grids' shots (GridShots.cpp), listed after the others.
const std::vector<GalleryShot>& GridGalleryShots();

}  // namespace lurax
