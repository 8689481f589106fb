#pragma once
// SaveSync: keeps the save folder's lasting copy up to date where the folder itself does not
// last. On the desktop the folder is on disk and a write lasts once it returns: nothing to do.
// In a browser the folder is held in memory and lasts only as the copy the page keeps in the
// browser's storage (IndexedDB), so every change to it asks for a copy: the preferences
// store's commits, a whole file written (AtomicFile) or moved aside. Appended logs are left
// to the page's periodic copy.
//
//   SaveSync::SetCopier([] { StartCopyOutOfThePage(); });   // platform; calls Finished later
//   SaveSync::Changed();                                    // after a write that returned
//   SaveSync::CopyNow();                                    // the page is going away
//
// Copies never overlap: a change while one runs asks for exactly one more when it ends, however
// many changes come meanwhile, and a change with no copy running starts one at once (the
// copier itself takes its picture of the folder when the game's code next yields, so the
// writes of one frame travel together). Main thread only where there is a copier (the web has
// no other threads); without one (the desktop) Changed returns at once from any thread.
#include <filesystem>
#include <functional>

namespace eng {

class SaveSync {
 public:
  // Starts one copy; the platform calls Finished once it has ended (possibly from inside the
  // call). Empty: no copier, Changed does nothing. The platform's own (the desktop: none; the
  // web: the page's copy to IndexedDB) is in place from the start and after a StaticState
  // reset; tests set their own.
  using Copier = std::function<void()>;
  static void SetCopier(Copier copier);
  static Copier PlatformCopier();

  // The save folder changed. With a file, only a file inside the save folder (SaveDir::Current)
  // counts: a screenshot or a layout file elsewhere needs no copy.
  static void Changed();
  static void Changed(const std::filesystem::path& file);
  // The page is about to be hidden or left: a copy starts now even while one runs (the
  // browser's storage applies the two in the order they started, and the later holds all).
  static void CopyNow();
  // The copy started last has ended; ok false when the storage refused it (logged once per
  // failing spell; the next change tries again).
  static void Finished(bool ok);

  // Copies running now (0, 1, or 2 after CopyNow) and whether one more is asked for.
  static int copying();
  static bool pending();
  // Copies started since start (or the last StaticState reset).
  static int started();

  // True where the save folder is a copy in memory kept by whole-file copies (the web): the
  // preferences store then keeps a single small file between its writes (a rollback journal,
  // gone once each commit returns, rather than a write-ahead log that grows to megabytes and
  // would be copied whole after every write). The platform's answer.
  static bool FolderInMemory();
};

}  // namespace eng
