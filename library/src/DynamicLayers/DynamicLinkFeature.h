// DynamicLinkFeature: loads the binding unit of a dynamiclink feature from
// its shared library while the program runs.
//
// The library of the unit U (U its identifier: the unit's name with "." as
// "_") is libU.so; it exports the C function U_CreateLayer, which makes the
// unit's product-line object. Load looks for libU.so in these folders, in
// this order, and loads the first one that exists:
//   1. the folder of the program itself (/proc/self/exe);
//   2. the folder the program gave with SetSearchFolder, if any;
//   3. each folder of the environment variable VEXA_UNIT_PATH (folders
//      separated by ":"; only absolute folders are used).
// The library is opened by its full path, so dlopen never looks anywhere
// else (not in LD_LIBRARY_PATH, the run path or the system folders), and
// a unit identifier that is not a plain C identifier is refused, so a
// name never reaches outside these folders.
//
// Before dlopen sees the file, Load checks it: it must be a regular file
// (a FIFO, a device or a folder is refused; the check opens the file
// without blocking), begin with the ELF header of a shared object of this
// machine's kind (class, byte order, machine), and be long enough to hold
// its program headers, section headers and every loaded segment. dlopen
// maps a file it is given, and a file cut short would fault the program
// with SIGBUS when the missing part is touched; a FIFO would block it.
//
// Every failure — an identifier that is refused, no libU.so in any of the
// folders, a file that fails the check above, a file that dlopen cannot
// load (one whose symbols do not resolve), no entry U_CreateLayer, or an
// entry that makes no object — prints one line on standard error naming
// the file and what is wrong (dlerror's text where dlopen failed) and
// gives null; the caller decides what follows (the programs of the
// examples exit with 1).
//
// A library that loaded stays loaded: the unit's code runs as long as the
// program holds objects with its layers. Link the program with -rdynamic,
// so that the library shares the program's run-time classes (the
// registry of Feature::AddAdapter, the final object being made).
#ifndef VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H
#define VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Feature.h"

class DynamicLinkFeature {
public:
  // The folder looked into after the program's own; null or "" for none.
  static void SetSearchFolder(const char* folder) { GivenFolder() = folder ? folder : ""; }

  // The folders Load looks into, in order.
  static std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    std::string program = ProgramFolder();
    if (!program.empty()) folders.push_back(program);
    if (!GivenFolder().empty()) folders.push_back(GivenFolder());
    if (const char* path = std::getenv("VEXA_UNIT_PATH")) {
      std::string list = path;
      std::size_t start = 0;
      while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
        else if (!folder.empty())
          std::fprintf(stderr, "DynamicLinkFeature: VEXA_UNIT_PATH: '%s' is not an absolute folder; not used\n",
                       folder.c_str());
        start = end + 1;
      }
    }
    return folders;
  }

  // The object of the binding unit `unit` from libunit.so; null (and a
  // line on standard error) when it cannot be loaded.
  static Feature* Load(const char* unit) {
    if (!IsIdentifier(unit)) {
      std::fprintf(stderr, "DynamicLinkFeature: '%s' is not the identifier of a binding unit; nothing loaded\n",
                   unit ? unit : "(null)");
      return nullptr;
    }
    std::string file = std::string("lib") + unit + ".so";
    std::vector<std::string> folders = SearchFolders();
    std::string path;
    for (const std::string& folder : folders) {
      std::string candidate = folder + "/" + file;
      if (access(candidate.c_str(), F_OK) == 0) {
        path = candidate;
        break;
      }
    }
    if (path.empty()) {
      std::string searched;
      for (const std::string& folder : folders) searched += (searched.empty() ? "" : ", ") + folder;
      // dlopen's own words for the first candidate (none when no folder
      // is known at all).
      std::string first = folders.empty() ? "./" + file : folders[0] + "/" + file;
      dlerror();
      void* none = dlopen(first.c_str(), RTLD_NOW | RTLD_LOCAL);
      const char* error = dlerror();
      if (none) dlclose(none);
      std::fprintf(stderr, "DynamicLinkFeature: cannot load binding unit %s: %s is in none of the folders %s (%s)\n",
                   unit, file.c_str(), searched.empty() ? "(none)" : searched.c_str(),
                   error ? error : "no such file");
      return nullptr;
    }
    std::string problem = SharedObjectProblem(path);
    if (!problem.empty()) {
      std::fprintf(stderr, "DynamicLinkFeature: cannot load %s: %s\n", path.c_str(), problem.c_str());
      return nullptr;
    }
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = dlerror();
      std::fprintf(stderr, "DynamicLinkFeature: cannot load %s: %s\n", path.c_str(), error ? error : "unknown error");
      return nullptr;
    }
    std::string entry = std::string(unit) + "_CreateLayer";
    dlerror();
    void* symbol = dlsym(handle, entry.c_str());
    const char* error = dlerror();
    if (error || !symbol) {
      std::fprintf(stderr, "DynamicLinkFeature: %s has no entry %s: %s\n", path.c_str(), entry.c_str(),
                   error ? error : "the entry is null");
      dlclose(handle);
      return nullptr;
    }
    Feature* object = reinterpret_cast<Feature* (*)()>(symbol)();
    if (!object) std::fprintf(stderr, "DynamicLinkFeature: %s in %s made no object\n", entry.c_str(), path.c_str());
    return object;
  }

private:
  using Header = std::conditional<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>::type;
  using ProgramHeader = std::conditional<sizeof(void*) == 8, Elf64_Phdr, Elf32_Phdr>::type;

  // What keeps the file at `path` from being a whole shared object of
  // this machine's kind; empty when nothing does.
  static std::string SharedObjectProblem(const std::string& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot open the file: ") + std::strerror(errno);
    std::string problem = OpenFileProblem(fd);
    close(fd);
    return problem;
  }

  static std::string OpenFileProblem(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return std::string("cannot read the status of the file: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "not a regular file but a folder";
    if (S_ISFIFO(info.st_mode)) return "not a regular file but a FIFO";
    if (S_ISCHR(info.st_mode)) return "not a regular file but a character device";
    if (S_ISBLK(info.st_mode)) return "not a regular file but a block device";
    if (S_ISSOCK(info.st_mode)) return "not a regular file but a socket";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
    Header header;
    if (size < sizeof header)
      return "not a shared object: the file holds " + std::to_string(size) + " bytes, fewer than an ELF header";
    std::string problem = ReadAt(fd, &header, sizeof header, 0);
    if (!problem.empty()) return problem;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not a shared object: no ELF header";
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
      return sizeof(void*) == 8 ? "a 32-bit object, this program is 64-bit" : "a 64-bit object, this program is 32-bit";
    bool little = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (header.e_ident[EI_DATA] != (little ? ELFDATA2LSB : ELFDATA2MSB))
      return "an object of the other byte order than this machine's";
    if (header.e_type != ET_DYN) return "an ELF file but not a shared object (type " + std::to_string(header.e_type) + ")";
    int machine = OwnMachine();
    if (machine != EM_NONE && header.e_machine != machine)
      return "a shared object for another machine (ELF machine " + std::to_string(header.e_machine) +
             ", this one is " + std::to_string(machine) + ")";
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader)) return "a shared object without program headers";
    std::uint64_t programEnd = static_cast<std::uint64_t>(header.e_phoff) +
                               static_cast<std::uint64_t>(header.e_phnum) * header.e_phentsize;
    if (programEnd > size) return CutShort(programEnd, size);
    if (header.e_shnum != 0) {
      std::uint64_t sectionEnd = static_cast<std::uint64_t>(header.e_shoff) +
                                 static_cast<std::uint64_t>(header.e_shnum) * header.e_shentsize;
      if (sectionEnd > size) return CutShort(sectionEnd, size);
    }
    for (unsigned i = 0; i < header.e_phnum; ++i) {
      ProgramHeader segment;
      problem = ReadAt(fd, &segment, sizeof segment, header.e_phoff + static_cast<std::uint64_t>(i) * sizeof segment);
      if (!problem.empty()) return problem;
      if (segment.p_type != PT_LOAD) continue;
      std::uint64_t end = static_cast<std::uint64_t>(segment.p_offset) + segment.p_filesz;
      if (end > size) return CutShort(end, size);
    }
    return "";
  }

  static std::string CutShort(std::uint64_t needed, std::uint64_t size) {
    return "a shared object cut short: it needs " + std::to_string(needed) + " bytes, the file holds " +
           std::to_string(size);
  }

  static std::string ReadAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
    ssize_t got = pread(fd, into, length, static_cast<off_t>(offset));
    if (got < 0) return std::string("cannot read the file: ") + std::strerror(errno);
    if (static_cast<std::size_t>(got) != length) return "cannot read the file: it ended early";
    return "";
  }

  // The ELF machine this program was built for; EM_NONE where it is not
  // known here, and then any machine passes the check (dlopen still
  // refuses a wrong one).
  static int OwnMachine() {
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__arm__)
    return EM_ARM;
#elif defined(__riscv)
    return EM_RISCV;
#elif defined(__powerpc64__)
    return EM_PPC64;
#elif defined(__powerpc__)
    return EM_PPC;
#elif defined(__s390__)
    return EM_S390;
#else
    return EM_NONE;
#endif
  }

  // A plain C identifier: a letter or "_", then letters, digits and "_".
  static bool IsIdentifier(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    for (const char* c = name; *c; ++c) {
      bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_';
      bool digit = *c >= '0' && *c <= '9';
      if (!letter && !(digit && c != name)) return false;
    }
    return true;
  }

  static std::string& GivenFolder() {
    static std::string folder;
    return folder;
  }

  // The folder of the running program; empty when the system does not
  // tell it.
  static std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
  }
};

#endif  // VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H
