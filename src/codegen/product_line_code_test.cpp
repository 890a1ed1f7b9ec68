// Tests of the product-line code: factory methods and static forwarders
// collected per binding unit, the product-line interface, the layer
// implementation of each unit and the layer creation code, each filled
// from templates that hold every mark of their row, written so that the
// order of the replacements shows; and the paths claimed once per run.
// Every stored template text ends with a line feed.
#include "codegen/product_line_code.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codegen/codegen_test_support.h"
#include "codegen/template_store.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "project/binding_unit.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {
namespace {

// Checks the text ProductLineCode generates, using small templates kept in a temporary folder. The
// fixture sets up a project of type Shapes with its output below /mem/out. A test adds features
// from equation lines, calls make() to load the templates and create the object, hands in factory
// methods and forwarders, and runs one of the writers. GeneratedFile::closeAll() comes before the
// written files are read back and compared. Templates and writer options that a test changes are
// set before make().
class ProductLineCodeTest : public CodegenTest {
protected:
  void SetUp() override {
    CodegenTest::SetUp();
    fresh();
    // Ends with two line feeds so that the expected "New_Shape();" shows that all of them are
    // trimmed, not just the last.
    writeTemplate("layer_factorymethod_decl", "<CLASS_INTERFACE />* <METHOD_NAME />(<CTOR_ARG_DECL />)\n\n");
    // Each condition line ends in a plain word, so the expected text shows which markers were
    // removed and which lines stayed comments.
    writeTemplate("layer_factorymethod",
                  "<CLASS_INTERFACE />* <LAYER_NAME />::<METHOD_NAME />(<CTOR_ARG_DECL />) "
                  "{ new <CLASS_NAME />(<CTOR_ARGS />); <BASE_INTERFACE /> }\n"
                  "//<IF_SUPER />super\n//<IF_!SUPER />nosuper\n//<IF_BASE />base\n//<IF_!BASE />nobase\n");
    // "<CTOR_ARGS />" too: the delegation passes the arguments on.
    writeTemplate("layer_factorymethod_delegation",
                  "virtual <METHOD_DECL /> { <INTERFACE_NAME /> <METHOD_NAME />(<CTOR_ARGS />) }");
    writeTemplate("layerImpl",
                  "class <LAYER_NAME /> : <INTERFACE_NAME /> \"<LAYER_PRINT_NAME />\" <ROLE_COUNT />\n"
                  "//<IF_META_INFO />meta\n<FACTORY_METHOD_DECLS />roles:<GENERAL_FACTORY_METHODS />\n");
    writeTemplate("layerImplCpp", "impl <LAYER_NAME />\n//<IF_DYNAMIC_LINK />linked\n");
    // The two creation templates differ in their first word, so load or link in the output tells
    // which one a unit was given.
    writeTemplate("layer_create", "load <LAYER_SHORT_NAME> <LAYER_NAME>\n");
    writeTemplate("layer_create_dll", "link <LAYER_SHORT_NAME> <LAYER_NAME>\n");
    writeTemplate("PlCreate", "plcreate header\n");
    writeTemplate("PlCreateImpl", "body:\n<CREATE_LAYER_BODY>names:\n<ALL_FEATURE_NAMES>end\n");
  }
  void TearDown() override {
    // The code goes before the project because its records point at binding units obtained from
    // that project; fresh() keeps the same order.
    code.reset();
    owner.reset();
    CodegenTest::TearDown();
  }

  // A new, empty P().
  void fresh() {
    code.reset();
    owner = std::make_unique<Project>();
    P().equationName = "Shapes";
    P().outputDir = "/mem/out";
  }
  Project& P() { return *owner; }
  // A second call for a name overwrites the file, which is how a test puts its own template in
  // place of one from SetUp.
  void writeTemplate(const char* name, const char* text) {
    std::string path = std::string(templateFolder.root().Text()) + "/general/" + name + ".templ";
    String folder(templateFolder.root());
    folder += "/general";
    makeFolders(folder.Text());
    // The store ends every line with "\n": a file that ends with one
    // would give an empty last line.
    uint32_t n = static_cast<uint32_t>(strlen(text));
    if (n > 0 && text[n - 1] == '\n') --n;
    writeWholeFile(path.c_str(), text, n);
  }
  // The line starts with the feature's name and its options follow: "N bindingunit net" puts N
  // into unit net. Plain features such as A and B land together in unit base. The parsed entry is
  // handed to entries, which keeps it alive for the feature.
  Feature* feature(const char* line) {
    EquationEntry* entry = EquationEntry::parse(line, static_cast<uint32_t>(strlen(line)));
    entries.emplace_back(entry);
    ConsoleCapture quiet;  // the folders do not exist
    auto* f = new Feature(&P(), String("/nonexistent"), entry);
    P().addFeature(f);
    return f;
  }
  // Replaces any earlier object, so its records and claims are gone. The options are copied from
  // writer at this moment; a later change to writer does not reach the object.
  ProductLineCode& make() {
    templates.load(templateFolder.root());
    code = std::make_unique<ProductLineCode>(&templates, writer);
    return *code;
  }
  BindingUnit& unitOf(Feature* f) { return *P().bindingUnitOf(f); }
  std::string out(const char* name) { return fileText(String((std::string("/mem/out/") + name).c_str())); }

  std::vector<std::unique_ptr<EquationEntry>> entries;  // outlive the features
  std::unique_ptr<Project> owner;
  TempFolder templateFolder;
  TemplateStore templates;
  std::unique_ptr<ProductLineCode> code;
};

TEST_F(ProductLineCodeTest, UnitLayerImplementationWithItsFactoryMethod) {
  feature("A");
  Feature* net = feature("N bindingunit net");
  ProductLineCode& c = make();
  // Reached by two modules of the unit: added once.
  c.addFactoryMethod(unitOf(net), String("Shape"), String("Shape__net"), String(), String(), String());
  c.addFactoryMethod(unitOf(net), String("Shape"), String("Shape__net"), String(), String(), String());
  c.addStaticForwarders(unitOf(net), String("int Shape__count() { return GetSuperDecorator()->Shape__count(); }"),
                        String("int Shape__count() { return Shape__net::count(); }"));
  // Both texts are the same as before, so the expected header holds the forwarder once.
  c.addStaticForwarders(unitOf(net), String("int Shape__count() { return GetSuperDecorator()->Shape__count(); }"),
                        String("int Shape__count() { return Shape__net::count(); }"));
  c.writeLayerImplementation(P(), unitOf(net));
  c.writeLayerImplementation(P(), unitOf(net));  // once per unit
  // Closes the generated files, so that the text read back below is complete.
  GeneratedFile::closeAll();
  // Includes in set order: Shapes (bucket 17), Shape__net (27).
  EXPECT_EQ(
      "#ifndef net_h_h__included\n#define net_h_h__included\n\n"
      "#include \"Shapes.h\"\n#include \"Shape__net.h\"\n"
      "class net : Shapes \"net\" 1\n"
      "//<IF_META_INFO />meta\n"
      "Shape* New_Shape();\n"
      "\tint Shape__count() { return Shape__net::count(); }\n"
      "roles:\n\t\telse if (strcmp(name,\"Shape\")==0) return New_Shape_Role();\n"
      "\n#endif //net_h_h__included\n\n",
      out("net.h"));
  // The unit has an earlier unit (base) and the layer no composed base.
  EXPECT_EQ(
      "#include \"net.h\"\n"
      "\n//factory method for Shape\n"
      "Shape* net::New_Shape() { new Shape__net();  }\nsuper\n//<IF_!SUPER />nosuper\n//<IF_BASE />base\nnobase\n"
      "impl net\n//<IF_DYNAMIC_LINK />linked\n",
      out("net.cpp"));
}

TEST_F(ProductLineCodeTest, FirstUnitWithBaseAndReplacementOrder) {
  // No feature comes before R, so its unit has no preceding one and the !SUPER line is expected as
  // code. The dotted unit name net.remote shows in the header's text, while files and class take
  // the identifier net_remote.
  Feature* remote = feature("R dynamiclink bindingunit net.remote");
  P().equation.mopInfo = true;
  ProductLineCode& c = make();
  BindingUnit& unit = unitOf(remote);
  // This is the flag writeLayerImplementation reads; it makes the "meta" line lose its marker in
  // the header.
  unit.mopInfo = true;
  // The parameter declaration goes in before the unit's identifier is
  // replaced: a mark it brings is filled too.
  c.addFactoryMethod(unit, String("Shape"), String("Shape__net_remote"), String("Figure"), String("int <LAYER_NAME />"),
                     String("r"));
  c.writeLayerImplementation(P(), unit);
  GeneratedFile::closeAll();
  EXPECT_EQ(
      "#include \"net_remote.h\"\n"
      "\n//factory method for Shape\n"
      "Shape* net_remote::New_Shape(int net_remote) { new Shape__net_remote(r); Figure }\n"
      "//<IF_SUPER />super\nnosuper\nbase\n//<IF_!BASE />nobase\n"
      "impl net_remote\nlinked\n",
      out("net_remote.cpp"));
  // The mark survives in the header: the declaration is filled without a <LAYER_NAME /> row, and
  // it enters layerImpl only after that template's own marks are replaced.
  EXPECT_NE(std::string::npos, out("net_remote.h").find("class net_remote : Shapes \"net.remote\" 1\nmeta\n"
                                                        "Shape* New_Shape(int <LAYER_NAME />);\n"));
}

TEST_F(ProductLineCodeTest, UnitWithoutFactoryMethodsHasRoleCountZero) {
  Feature* a = feature("A");
  ProductLineCode& c = make();
  // Nothing was handed in for this unit, so its record is first made inside this call. The
  // expected header has count 0, no declarations and nothing after "roles:", yet still includes
  // Shapes.h from the record's constructor.
  c.writeLayerImplementation(P(), unitOf(a));
  GeneratedFile::closeAll();
  EXPECT_EQ(
      "#ifndef base_h_h__included\n#define base_h_h__included\n\n"
      "#include \"Shapes.h\"\n"
      "class base : Shapes \"base\" 0\n//<IF_META_INFO />meta\nroles:\n"
      "\n#endif //base_h_h__included\n\n",
      out("base.h"));
  EXPECT_EQ("#include \"base.h\"\nimpl base\n//<IF_DYNAMIC_LINK />linked\n", out("base.cpp"));
}

TEST_F(ProductLineCodeTest, ProductLineInterface) {
  feature("A");
  Feature* net = feature("N bindingunit net");
  Feature* other = feature("O dynamicload");
  ProductLineCode& c = make();
  c.addFactoryMethod(unitOf(net), String("Shape"), String("Shape__net"), String(), String(), String());
  c.addFactoryMethod(unitOf(net), String("Circle"), String("Circle__net"), String(), String(), String());
  // O follows net in feature order, so its parameter and its argument must both replace the empty
  // ones net gave for Circle.
  c.addFactoryMethod(unitOf(other), String("Circle"), String("Circle__O"), String(), String("int r"), String("r"));
  c.addStaticForwarders(unitOf(net), String("int Shape__count() { return GetSuperDecorator()->Shape__count(); }"),
                        String("int Shape__count() { return Shape__net::count(); }"));
  c.writeProductLineInterface(P());
  GeneratedFile::closeAll();
  // Methods in map order: New_Circle (bucket 6), New_Shape (23); O's
  // declaration of New_Circle replaced net's. Forward declarations:
  // Circle (8), Shape (19).
  EXPECT_EQ(
      "#ifndef Shapes_h_h__included\n#define Shapes_h_h__included\n\n"
      "#include \"Feature.h\"\n"
      "class Circle;\nclass Shape;\n"
      "class Shapes : public Feature{\n"
      "public: Shapes& GetFinal(){\n{ return *((Shapes*)final); }}\n"
      "protected: Shapes* GetSuperDecorator(){\nreturn (Shapes*)super_layer;}\n"
      "\tvirtual Circle* New_Circle(int r) { Shapes New_Circle(r) }\n\n"
      "\tvirtual Shape* New_Shape() { Shapes New_Shape() }\n\n"
      // Called through the product-line object: public.
      "public:\n"
      "\tint Shape__count() { return GetSuperDecorator()->Shape__count(); }\n"
      "};"
      "\n#endif //Shapes_h_h__included\n\n",
      out("Shapes.h"));
  // The interface is a pair without source text, which must not leave an empty source file behind.
  EXPECT_FALSE(fileExists("/mem/out/Shapes.cpp"));
}

TEST_F(ProductLineCodeTest, LayerCreationOnlyWhenTheSourcesUsePlCreate) {
  feature("A");
  feature("N dynamiclink bindingunit net.remote");
  feature("B");
  ProductLineCode& c = make();
  // Neither the used names nor any class record mention PlCreate here, so the call returns before
  // it claims a path or writes; the call further down on the same object then starts from a clean
  // state.
  c.writeLayerCreation(P());
  GeneratedFile::closeAll();
  EXPECT_FALSE(fileExists("/mem/out/PlCreate.h"));

  P().usedNames.Slot("PlCreate") = true;
  c.writeLayerCreation(P());
  GeneratedFile::closeAll();
  // Units in feature order, base once; includes by identifier: base (4),
  // DynamicLinkFeature (6), net_remote (24).
  EXPECT_EQ(
      "#ifndef PlCreate_h_h__included\n#define PlCreate_h_h__included\n\n"
      "#include \"base.h\"\n#include \"DynamicLinkFeature.h\"\n#include \"net_remote.h\"\n"
      "plcreate header\n"
      "\n#endif //PlCreate_h_h__included\n\n",
      out("PlCreate.h"));
  // The unit net.remote has dynamiclink, so its block comes from the link template with the short
  // name remote and the identifier net_remote, while base keeps the load template. The closing
  // return follows both blocks.
  EXPECT_EQ(
      "#include \"PlCreate.h\"\n"
      "body:\nload base base\nlink remote net_remote\nreturn 0;\n"
      "names:\nbase\\n\\\nnet_remote\\n\\\nend\n",
      out("PlCreate.cpp"));
}

TEST_F(ProductLineCodeTest, LayerCreationRecordedByAClassNotParsedInThisRun) {
  feature("A");
  ProductLineCode& c = make();
  ComposedClass main(String("Main"));
  P().classes.Slot("Main") = &main;
  // The used names are left empty, so a true answer can only come from this record.
  main.record.implNames.Slot("PlCreate") = true;
  EXPECT_TRUE(c.usesLayerCreation(P()));
  // Parsed in this run without using it: the old record does not count.
  main.marks.marked = true;
  EXPECT_FALSE(c.usesLayerCreation(P()));
  // The object lives on the stack, so the project must not hold its address past the end of the
  // test.
  P().classes.Remove("Main");
}

TEST_F(ProductLineCodeTest, NamespaceAroundEveryFileOfTheProductLine) {
  // Set before make(), which copies the options.
  writer.namespaceName = "Geo";
  feature("A");
  Feature* net = feature("N bindingunit net");
  // The template starts with an include line, to show that the namespace opens after it: a system
  // header must not end up inside Geo.
  writeTemplate("layerImpl", "#include <string.h>\nclass <LAYER_NAME /> {};\n");
  ProductLineCode& c = make();
  c.addFactoryMethod(unitOf(net), String("Shape"), String("Shape__net"), String(), String(), String());
  c.writeLayerImplementation(P(), unitOf(net));
  GeneratedFile::closeAll();
  EXPECT_EQ(
      "#ifndef net_h_h__included\n#define net_h_h__included\n\n"
      "#include \"Shapes.h\"\n#include \"Shape__net.h\"\n"
      "#include <string.h>\n"
      "namespace Geo{\nclass net {};\n"
      "\n\n} //end namespace Geo\n"
      "\n#endif //net_h_h__included\n\n",
      out("net.h"));
  // The factory text begins with a line feed; in the source that blank line is expected ahead of
  // the namespace line, and the comment right after it.
  EXPECT_EQ(
      "#include \"net.h\"\n\nnamespace Geo{\n"
      "//factory method for Shape\n"
      "Shape* net::New_Shape() { new Shape__net();  }\nsuper\n//<IF_!SUPER />nosuper\n//<IF_BASE />base\nnobase\n"
      "impl net\n//<IF_DYNAMIC_LINK />linked\n"
      "\n\n} //end namespace Geo\n",
      out("net.cpp"));
}

// Each pair of producers of one path: the second is refused with an error
// naming both, and its file is not written.
TEST_F(ProductLineCodeTest, OutputCollisions) {
  struct Case {
    const char* first;   // unit line, or "class <name>"
    const char* second;  // unit line
    const char* message;
  };
  // In the last row a.b and a_b are two units with different names but the same identifier a_b, so
  // they meet at one path.
  const Case cases[] = {
      {"class Shapes", nullptr,
       "generated file /mem/out/Shapes.h would be written for class Shapes and for the product-line interface Shapes"},
      {"class net", "N bindingunit net",
       "generated file /mem/out/net.h would be written for class net and for binding unit net"},
      {"X bindingunit a.b", "Y bindingunit a_b",
       "generated file /mem/out/a_b.h would be written for binding unit a.b and for binding unit a_b"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    // Starts each row with an empty project, and make() below brings a new object, so no claim of
    // the row before can cause the message.
    fresh();
    feature("A");
    ProductLineCode& c = make();
    // A class is not written by ProductLineCode, so its path is claimed by hand: the name starts
    // at character 6, and "class Shapes" gives /mem/out/Shapes.h. Other rows let a unit make its
    // claim by being written.
    if (strncmp(k.first, "class ", 6) == 0) {
      String path("/mem/out/");
      path += k.first + 6;
      path += ".h";
      c.claims().claim(path, String(k.first));
    } else {
      c.writeLayerImplementation(P(), unitOf(feature(k.first)));
    }
    // Begins after the first producer is done, so it catches only what the second one reports.
    ConsoleCapture console;
    // A row without a second line stands for the product-line interface as the second producer.
    if (k.second) {
      Feature* f = feature(k.second);
      c.writeLayerImplementation(P(), unitOf(f));
    } else {
      c.writeProductLineInterface(P());
    }
    // The whole output is compared, so an extra message would fail the row as well.
    EXPECT_EQ(std::string("vexa : error: ") + k.message + "\n", std::string(console.out().Text()));
  }
}

// Units whose names end alike are found by their identifiers; a last
// component is a name of its own only when no other unit has it as its
// last component or identifier.
TEST_F(ProductLineCodeTest, UnitsWithOneLastNameComponentAreToldApartByIdentifier) {
  feature("X dynamicload bindingunit x.net");
  feature("Y dynamicload bindingunit y.net");
  feature("D dynamicload bindingunit D2");
  feature("E dynamicload bindingunit D1.D2");
  feature("F dynamicload bindingunit a.solo");
  P().usedNames.Slot("PlCreate") = true;
  ProductLineCode& c = make();
  ConsoleCapture console;
  c.runDynamicComposition(P());
  GeneratedFile::closeAll();
  EXPECT_EQ("", std::string(console.out().Text()));
  EXPECT_EQ(
      "#include \"PlCreate.h\"\n"
      "body:\nload x_net x_net\nload y_net y_net\nload D2 D2\nload D1_D2 D1_D2\nload solo a_solo\nreturn 0;\n"
      "names:\nx_net\\n\\\ny_net\\n\\\nD2\\n\\\nD1_D2\\n\\\na_solo\\n\\\nend\n",
      out("PlCreate.cpp"));
  EXPECT_TRUE(fileExists("/mem/out/x_net.h"));
  EXPECT_TRUE(fileExists("/mem/out/D1_D2.h"));
}

}  // namespace
}  // namespace vexa
