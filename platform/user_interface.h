#pragma once
// User-interface seam: message boxes, file dialogs, the screen cursor and
// the entry grid dialog.
#include <string>

#include "platform/grid_cells.h"

namespace vantrel {

// One of the window's shared file dialogs (sd, od). Commands set the title,
// filter and folder before each use; fileName keeps the last choice.
// The folder and the file name are UTF-8 paths.
struct FileDialog {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;
  std::string filter;         // "Description|pattern"
  std::string initialFolder;
  std::string fileName;       // offered again at the next use
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Modal boxes titled with the application title, OK button only. Their
  // texts are UTF-8: the program's own messages are ASCII, and a path or a
  // system's failure text in them is UTF-8 like every path.
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowInformation(const std::string& text) = 0;
  // Yes and No buttons; true only for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // True when the user chose a file; its full name is then in dialog.fileName.
  virtual bool Execute(FileDialog& dialog) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Shows the entry grid dialog on these cells and returns once it has
  // closed; the main window takes no input meanwhile. OK marks the cells
  // accepted; Cancel and the close box leave them as they are.
  virtual void ShowEntryGrid(GridCells& cells) = 0;
};

}  // namespace vantrel
