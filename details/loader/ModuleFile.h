#pragma once
// The details module's file, opened and checked before anything of it is mapped: a regular
// file (a named pipe at its path would block the open for good), whose ELF header is this
// system's shared object and whose segments lie within the file (a file cut short inside
// them would end the program with SIGBUS at the first touch of a missing page). What is
// loaded is the very file checked, not whatever the path names by then.

#include <QString>

namespace details {

class ModuleFile {
public:
    ModuleFile() = default;
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;
    ~ModuleFile();

    // Opens and checks the file at the absolute path. Empty when it is fit to load;
    // otherwise why not, as a sentence part naming the path ("the module \"…\" is …").
    QString Open(const QString& path);

    // Loads the file opened (with every symbol bound now, its own names kept to itself);
    // null, and *error set as for Open, when the system's loader refuses it.
    void* Load(QString* error);

private:
    QString m_path;
    int m_descriptor = -1;
};

// How the messages name the module: "the module \"/usr/lib/…/tallimer-details.so\"".
QString ModuleNamed(const QString& path);

}  // namespace details
