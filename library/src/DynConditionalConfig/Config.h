// Config: the run-time switches of a product's configured features, asked
// by every method of such a feature before it runs. Every feature is on
// when the program starts; the program switches features on and off by
// enumerator (DynamicFeatureConfig::feature_<name>) or by configuration
// name.
class Config {
public:
  // The one configuration of the program.
  static Config& GetInstance() {
    static Config instance;
    return instance;
  }

  bool IsFeatureActive(DynamicFeatureConfig::Feature feature) const {
    int i = feature;
    return i >= 0 && i < DynamicFeatureConfig::featureCount && m_Active[i];
  }
  // False also when no feature has that name.
  bool IsFeatureActive(const char* name) const { return IsFeatureActive(m_Features.FindFeature(name)); }

  void SetFeatureActive(DynamicFeatureConfig::Feature feature, bool active) {
    int i = feature;
    if (i >= 0 && i < DynamicFeatureConfig::featureCount) m_Active[i] = active;
  }
  // False, and nothing switched, when no feature has that name.
  bool SetFeatureActive(const char* name, bool active) {
    DynamicFeatureConfig::Feature feature = m_Features.FindFeature(name);
    if (feature == DynamicFeatureConfig::featureCount) return false;
    SetFeatureActive(feature, active);
    return true;
  }

  const DynamicFeatureConfig& Features() const { return m_Features; }

private:
  Config() {
    for (int i = 0; i <= DynamicFeatureConfig::featureCount; ++i) m_Active[i] = true;
  }
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  DynamicFeatureConfig m_Features;
  bool m_Active[DynamicFeatureConfig::featureCount + 1];
};
