#pragma once

#include "services/playfab/PlayFabModels.h"
#include "vantor/cloud/CloudDataStore.h"
#include "vantor/mail/MailLetter.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

/// The title's data on the back end once the player is logged in: title data, and the title news, each of whose
/// bodies is a mail letter that reaches the mailbox at every start. Main thread only.
class TitleCloudDataSystem : public BehaviourSystem<TitleCloudDataSystem>
{
public:
    using DataMap = Services::PlayFabMap<std::string>;
    using Letters = std::vector<std::shared_ptr<MultiLingualMailLetter>>;

    static void RegisterType();

    bool getTitleMailOnLoad = true;
    bool titleMailIsPersistent = true;

    void InitializeSystem() override;

    virtual void GetTitleData(std::vector<std::string> keys, CloudDataResultCallback<DataMap> callback);
    virtual void AddMailToMailSystem(const Letters& letters);
    virtual void GetTitleNews(CloudDataResultCallback<std::vector<Services::TitleNewsItem>> callback);
    /// The news answer's success, with the letters read from its bodies (an unreadable body is logged and skipped).
    virtual void GetTitleMail(CloudDataResultCallback<Letters> callback);
    /// None for a body that is no letter.
    virtual std::shared_ptr<MultiLingualMailLetter> ParseNewsIntoLetter(const Services::TitleNewsItem& newsItem);

protected:
    void DeclareDependencies(DependencyAttributes& attributes) const override;

    BOOST_DESCRIBE_CLASS(TitleCloudDataSystem, (), (getTitleMailOnLoad, titleMailIsPersistent), (), ())
};

} // namespace Vantor
