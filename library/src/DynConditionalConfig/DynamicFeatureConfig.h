// DynamicFeatureConfig: the features of a product that can be switched
// while it runs. vexa fills in, after the two marked comments, one
// enumerator feature_<name> and one entry of the name table for every
// configuration name of the product's equation.
#include <cstring>

class DynamicFeatureConfig {
public:
  enum Feature {
    // <ADD_FEATURES />
    featureCount
  };

  DynamicFeatureConfig() {
    for (int i = 0; i <= featureCount; ++i) m_FeatureNames[i] = "";
    // <ADD_FEATURE_MAPPING />
  }

  // The feature of that configuration name; featureCount when there is
  // none.
  Feature FindFeature(const char* name) const {
    for (int i = 0; i < featureCount; ++i)
      if (std::strcmp(m_FeatureNames[i], name) == 0) return static_cast<Feature>(i);
    return featureCount;
  }

  // The configuration name of a feature; empty for featureCount.
  const char* FeatureName(Feature feature) const {
    int i = feature;
    return i >= 0 && i < featureCount ? m_FeatureNames[i] : "";
  }

  // One place more than there are features, so that a product without
  // configured features still has a table.
  const char* m_FeatureNames[featureCount + 1];
};
